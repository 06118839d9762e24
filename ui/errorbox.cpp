// The error box that catches what escapes a handler, and the program's message boxes.
#include "errorbox.h"

#include <QCoreApplication>

#include "errors.h"

void ShowMessageBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, ProgramTitle, text, QMessageBox::Ok);
    // With no owner window, this flag keeps the box above whichever window is in front.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

void ShowErrorBox(const QString& text)
{
    ShowMessageBox(QMessageBox::Critical, text);
}

QString ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QuelmoraError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("ErrorBox", "Out of memory.");
    } catch (const std::exception& e) {
        // what() is read as text in the local 8-bit encoding.
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("ErrorBox", "An unexpected error occurred.");
    }
}

bool RunShowingErrors(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        // current_exception() is valid here because this runs inside the catch block.
        ShowErrorBox(ExceptionText(std::current_exception()));
        return false;
    }
}
