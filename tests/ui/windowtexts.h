// The windows a person sees, built for a test in the language installed now: the main window
// with a row and its context menu, the settings dialog and the power-off countdown; and the
// room each control's text has in them.
#pragma once

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include "mainwindow.h"
#include "poweroffcountdown.h"
#include "settingsdialog.h"

namespace UiTest {

// "C&lear All" as it reads; rich text as plain text.
inline QString Readable(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")))
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The windows as the program shows them, with a row in the list and its context menu, the
// settings dialog and the power-off countdown, built in the language installed now.
struct ShownWindows {
    explicit ShownWindows(const QString& videoFolder)
    {
        settings = std::make_unique<SettingsDialog>();
        form = std::make_unique<MainWindow>();
        form->setSettingsDialog(settings.get());
        form->FormCreate();
        settings->FormCreate();
        QFile video(videoFolder + QStringLiteral("/holiday.mkv"));
        EXPECT_TRUE(video.open(QIODevice::WriteOnly));
        video.write(QByteArray(4000, 'x'));
        video.close();
        form->addFiles({video.fileName()});
        form->show();
        settings->show();
        countdown = std::make_unique<PowerOffCountdown>();
        countdown->show();
        form->Lv->setCurrentItem(form->Lv->topLevelItem(0));
        form->updateRowActions();
        menu = form->makeRowMenu();
    }
    QList<QWidget*> windows() const { return {form.get(), settings.get(), countdown.get()}; }

    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<PowerOffCountdown> countdown;
    std::unique_ptr<QMenu> menu;
};

struct Room {
    QString where;
    QString text;
    int available = 0;  // pixels for the text
    int needed = 0;
};

// A label sizes itself to its text (the window's labels do): what limits it is the next
// control to its right on the same line, or the edge of its window. Backgrounds it lies on
// (the banner) do not count.
inline int RoomToTheRight(const QWidget* widget)
{
    const QRect place = widget->geometry();
    int right = widget->parentWidget()->width();
    for (const QObject* object : widget->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(object);
        if (!other || other == widget || !other->isVisibleTo(widget->parentWidget()))
            continue;
        const QRect r = other->geometry();
        if (r.contains(place) || r.top() > place.bottom() || r.bottom() < place.top()
            || r.left() <= place.left())
            continue;
        right = std::min(right, r.left());
    }
    return right - place.left();
}

inline int TextWidth(const QWidget* widget, const QString& text)
{
    int widest = 0;
    for (const QString& line : Readable(text).split(u'\n'))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// For each visible label, button, check box, group box and combo box of the windows: the
// width its text takes and the width its place gives it (its contents, as the style lays the
// control out). A label that wraps its words is measured by height.
inline QList<Room> Rooms(const ShownWindows& shown)
{
    QList<Room> rooms;
    for (QWidget* window : shown.windows()) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window))
                continue;
            const QString where = window->objectName() + u'/' + widget->objectName();
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (label->text().isEmpty())
                    continue;
                if (label->wordWrap()) {
                    rooms << Room{where + QStringLiteral(" (height)"), label->text(),
                                  label->contentsRect().height(),
                                  label->heightForWidth(label->width())};
                } else {
                    const int own = label->contentsRect().width() - 2 * label->margin()
                                    - std::max(0, label->indent());
                    const int room =
                        label->parentWidget()->layout() ? own : RoomToTheRight(label) - 2;
                    // Cut inside its own box, or (sized to its text) running into the next control.
                    const int needed = TextWidth(label, label->text());
                    rooms << Room{where, label->text(), needed > own ? own : room, needed};
                }
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                option.icon = button->icon();
                option.iconSize = button->iconSize();
                const QRect contents =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                rooms << Room{where, button->text(), contents.width() - icon,
                              TextWidth(button, button->text())};
            } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                const QRect contents =
                    box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
                rooms << Room{where, box->text(), contents.width(), TextWidth(box, box->text())};
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                rooms << Room{where, group->title(), group->width() - 16,
                              TextWidth(group, group->title())};
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                const QRect field = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                for (int i = 0; i < combo->count(); ++i)
                    rooms << Room{where + QStringLiteral(" item %1").arg(i), combo->itemText(i),
                                  field.width(), TextWidth(combo, combo->itemText(i))};
            }
        }
    }
    return rooms;
}

}  // namespace UiTest
