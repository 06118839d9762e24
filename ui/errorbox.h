// The program's message boxes. An error that escapes a handler is shown in the error box,
// with the program's name as caption, and the program goes on.
#pragma once

#include <exception>
#include <functional>

#include <QMessageBox>
#include <QString>

// The caption of every message box of the program.
inline const QString ProgramTitle = QStringLiteral("Quelmora");

// Shows `text` in a modal message box with `icon`, titled ProgramTitle, with OK only. The
// box has no owner window and is kept on top, so it is seen whichever window is in front.
void ShowMessageBox(QMessageBox::Icon icon, const QString& text);

// The error box: ShowMessageBox with the error icon.
void ShowErrorBox(const QString& text);

// The text to show for an escaped exception: the message of our own errors as it stands,
// what() of other standard exceptions, a general text for anything else.
QString ExceptionText(const std::exception_ptr& error);

// Runs `action`; an exception escaping it is shown in the error box. Returns false when it
// was. The rest of `action` is skipped, which is how a handler that fails half-way ends.
bool RunShowingErrors(const std::function<void()>& action);

// Wraps a handler for connect(): exceptions are caught in our own code and shown, so none
// ever unwinds through Qt's widget code.
template <typename Handler>
auto Guarded(Handler handler)
{
    return [handler = std::move(handler)]() { RunShowingErrors(handler); };
}
