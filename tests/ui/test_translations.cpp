// The shipped translations: every text of the sources translated in every language and the
// files up to date with the sources; the windows shown in each language with no English left
// in any visible control or tooltip; every control's text fitting its place in each language.
// These checks wait for the translators: an unfinished file fails them, as it should.
#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "mainwindow.h"
#include "poweroffcountdown.h"
#include "settingsdialog.h"
#include "translations.h"
#include "uitesthelpers.h"
#include "windowtexts.h"

namespace {

using UiTest::Readable;
using UiTest::Room;
using UiTest::Rooms;
using UiTest::ShownWindows;

// ---- The .ts files ----

struct Message {
    QString context;
    QString source;
    QString comment;
    QString type;              // "", "unfinished", "vanished" or "obsolete"
    QStringList translations;  // one, or one per plural form
    // The unit separator between the three parts keeps distinct messages apart: context "a" with
    // source "bc" and context "ab" with source "c" give different keys. Equal keys in the shipped
    // file and the lupdate copy mean the same message.
    QString key() const { return context + u'\x1f' + source + u'\x1f' + comment; }
};

// The messages of a .ts file; fails the test when it cannot be read.
QList<Message> ReadTs(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void. An unreadable file is reported here and again by the XML error check at the end.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    // Cleared at each <context> start, so a context without a <name> never takes the previous
    // context's name.
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"context") {
            context.clear();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // A fresh message begins with the current context, and source and comment fill in as
            // they are read. It is appended only when its <translation> arrives, so only messages
            // with a translation element are returned.
            message = Message{context, {}, {}, {}, {}};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"comment") {
            message.comment = xml.readElementText();
        } else if (name == u"translation") {
            // The type attribute belongs to the start element, so it is read before the inner loop
            // moves past it.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural's forms are <numerusform> children; otherwise the text itself.
            QString text;
            // Reads up to the matching </translation>. readElementText consumes each <numerusform>
            // whole, while loose characters, such as the whitespace between forms, collect in
            // text.
            while (!(xml.isEndElement() && xml.name() == u"translation") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"numerusform")
                    message.translations << xml.readElementText();
                else if (xml.isCharacters())
                    text += xml.text();
            }
            // Without numerus forms the collected text is the one translation. An empty
            // <translation/> gives one empty string, which the unfinished check then catches.
            if (message.translations.isEmpty())
                message.translations << text;
            messages << message;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return messages;
}

QString TsPath(const QString& language)
{
    // The folder comes from a build-time macro joined as a string literal, so "de" gives
    // <folder>/quelmora_de.ts.
    return QStringLiteral(QUELMORA_TS_DIR "/quelmora_%1.ts").arg(language);
}

// The %1...%99 and %n a text fills in: a translation that drops one loses a name or a number.
QStringList Placeholders(const QString& text)
{
    // Sorted and deduplicated, so order and repetition don't count: "%2 of %1, %1" and "%1 von %2"
    // both give ["%1","%2"].
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

int RunTool(const QString& program, const QStringList& arguments, QString* output)
{
    return TestSupport::RunProgram(program, arguments, output, 300000);
}

TEST(TranslationFilesTest, EveryTextIsTranslatedAndTheFilesFollowTheSources)
{
    for (const QString& language : TestSupport::ShippedLanguages()) {
        // Labels every failure below with the language it came from.
        SCOPED_TRACE(language.toStdString());
        const QList<Message> shipped = ReadTs(TsPath(language));

        // lupdate over today's sources, into a copy: nothing new, nothing gone.
        const QString copy = TestSupport::NewFolder(QStringLiteral("ts"))
                             + QStringLiteral("/quelmora_%1.ts").arg(language);
        // lupdate rewrites the copy, never the shipped file, so running the test leaves the
        // sources unchanged.
        ASSERT_TRUE(QFile::copy(TsPath(language), copy));
        QString output;
        // The "@file" argument makes lupdate read the list of sources from that file; each include
        // folder follows as its own -I.
        QStringList arguments = {QStringLiteral("@" QUELMORA_TRANSLATED_SOURCES)};
        for (const QString& folder : QStringLiteral(QUELMORA_TRANSLATED_INCLUDES).split(u','))
            arguments << QStringLiteral("-I") << folder;
        // With -no-obsolete the copy keeps no vanished or obsolete entries, which is why those are
        // left out of shippedKeys below: both sets then hold live messages only.
        arguments << QStringLiteral("-locations") << QStringLiteral("none")
                  << QStringLiteral("-no-obsolete") << QStringLiteral("-ts") << copy;
        ASSERT_EQ(RunTool(QStringLiteral(QUELMORA_LUPDATE), arguments, &output), 0)
            << qPrintable(output);
        QStringList shippedKeys, currentKeys;
        for (const Message& m : shipped) {
            if (m.type != u"vanished" && m.type != u"obsolete")
                shippedKeys << m.key();
        }
        for (const Message& m : ReadTs(copy))
            currentKeys << m.key();
        // std::set_difference needs both ranges sorted.
        shippedKeys.sort();
        currentKeys.sort();
        QStringList added, gone;
        // added holds keys the sources have and the shipped file lacks; gone holds the reverse.
        // Shipped {A,B} against current {B,C} gives new C and gone A.
        std::set_difference(currentKeys.begin(), currentKeys.end(), shippedKeys.begin(),
                            shippedKeys.end(), std::back_inserter(added));
        std::set_difference(shippedKeys.begin(), shippedKeys.end(), currentKeys.begin(),
                            currentKeys.end(), std::back_inserter(gone));
        EXPECT_TRUE(added.isEmpty() && gone.isEmpty())
            << "translations/quelmora_" << qPrintable(language)
            << ".ts is behind the sources (cmake --build build --target update_translations):\n  "
               "new: "
            << qPrintable(added.join(QStringLiteral("\n  new: ")).replace(u'\x1f', u'|'))
            << "\n  gone: "
            << qPrintable(gone.join(QStringLiteral("\n  gone: ")).replace(u'\x1f', u'|'));

        // Every entry finished, none empty, every placeholder kept.
        QStringList unfinished, lostPlaceholders;
        for (const Message& m : shipped) {
            // Entries lupdate would drop are not held to the finished and placeholder rules.
            if (m.type == u"vanished" || m.type == u"obsolete")
                continue;
            // A form that is only spaces counts as empty, like a missing one.
            const bool empty = std::any_of(m.translations.begin(), m.translations.end(),
                                           [](const QString& t) { return t.trimmed().isEmpty(); });
            // Any type left on the translation, such as "unfinished", marks the entry unfinished,
            // and its placeholders go unchecked.
            if (!m.type.isEmpty() || empty) {
                unfinished << m.context + QStringLiteral(": ") + m.source;
                continue;
            }
            QStringList wanted = Placeholders(m.source);
            for (const QString& translation : m.translations) {
                QStringList kept = Placeholders(translation);
                // A plural's form for one may say "one file" without the number.
                if (m.translations.size() > 1 && wanted.contains(QStringLiteral("%n"))
                    && !kept.contains(QStringLiteral("%n"))) {
                    kept << QStringLiteral("%n");
                    // Re-sorted so the comparison with the sorted wanted list holds ("%1" sorts
                    // before "%n").
                    kept.sort();
                }
                if (kept != wanted)
                    lostPlaceholders << m.source + QStringLiteral(" -> ") + translation;
            }
        }
        // Only the first 40 are listed, but the count covers all of them.
        EXPECT_TRUE(unfinished.isEmpty())
            << unfinished.size() << " unfinished:\n  "
            << qPrintable(unfinished.mid(0, 40).join(QStringLiteral("\n  ")));
        EXPECT_TRUE(lostPlaceholders.isEmpty())
            << "placeholders differ:\n  "
            << qPrintable(lostPlaceholders.join(QStringLiteral("\n  ")));

        // lrelease agrees: no unfinished entry, no untranslated text left out.
        const QString qm = copy + QStringLiteral(".qm");
        // lrelease compiles the shipped file, writing the .qm beside the copy so the source tree
        // gets no new file.
        ASSERT_EQ(RunTool(QStringLiteral(QUELMORA_LRELEASE),
                          {TsPath(language), QStringLiteral("-qm"), qm}, &output),
                  0)
            << qPrintable(output);
        // The leading space keeps "10 unfinished" from matching.
        EXPECT_TRUE(output.contains(QStringLiteral(" 0 unfinished"))) << qPrintable(output);
        EXPECT_FALSE(output.contains(QStringLiteral("Ignored"))) << qPrintable(output);
    }
}

// ---- The windows ----

// Every text a person can read in the windows, by where it shows ("Form1/btnAddFiles tooltip").
QMap<QString, QString> ReadableTexts(const ShownWindows& shown)
{
    // Keyed by place, so an English run and a translated run line up by key. A second text at the
    // same place replaces the first.
    QMap<QString, QString> texts;
    const auto add = [&](const QString& where, const QString& text) {
        // Blank texts are skipped; the stored text is the Readable form.
        if (!Readable(text).trimmed().isEmpty())
            texts.insert(where, Readable(text));
    };
    for (QWidget* window : shown.windows()) {
        add(window->objectName() + QStringLiteral(" title"), window->windowTitle());
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        // findChildren leaves out the window itself, so it is added to have its own tooltip and
        // accessible name read.
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            // Controls hidden within their window are skipped; the window itself never is.
            if (!widget->isVisibleTo(window) && widget != window)
                continue;
            const QString where = window->objectName() + u'/' + widget->objectName();
            add(where + QStringLiteral(" tooltip"), widget->toolTip());
            add(where + QStringLiteral(" accessible name"), widget->accessibleName());
            // The else-if chain takes at most one main text per widget. Combo items and tree
            // headers are read apart, as extra texts.
            if (auto* label = qobject_cast<QLabel*>(widget))
                add(where, label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                add(where, button->text());
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                add(where, group->title());
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                add(where + QStringLiteral(" placeholder"), edit->placeholderText());
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(where + QStringLiteral(" item %1").arg(i), combo->itemText(i));
            }
            // Every header cell is read, and row 0's cells only when the list has a row.
            if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
                for (int c = 0; c < list->columnCount(); ++c) {
                    add(where + QStringLiteral(" header %1").arg(c), list->headerItem()->text(c));
                    if (list->topLevelItemCount() > 0)
                        add(where + QStringLiteral(" row 0 column %1").arg(c),
                            list->topLevelItem(0)->text(c));
                }
            }
        }
    }
    // Texts no widget holds as a property, read through the window's own methods.
    add(QStringLiteral("Form1/Lv row 0 tooltip"), shown.form->rowToolTip(0));
    add(QStringLiteral("Form1 progress line"), shown.form->progressLine());
    add(QStringLiteral("Form1 empty list hint"), MainWindow::emptyListHint());
    // Menu entries and the window's actions by their place: their texts are what changes.
    // (An action's tooltip defaults to its text, which is checked already.)
    const auto addActions = [&](const QString& where, const QList<QAction*>& actions) {
        for (int i = 0; i < actions.size(); ++i) {
            // Places are numbered by position in the action list, as "row menu/0", "row menu/1".
            const QString place = where + QString::number(i);
            add(place, actions[i]->text());
            if (actions[i]->toolTip() != Readable(actions[i]->text()))
                add(place + QStringLiteral(" tooltip"), actions[i]->toolTip());
        }
    };
    addActions(QStringLiteral("row menu/"), shown.menu->actions());
    addActions(QStringLiteral("Form1 action "), shown.form->actions());
    return texts;
}

// Words that are the same in English and every language: names, units, formats. Kept short:
// a word here is never checked, so only names and terms no translator would change.
const QStringList NamesEverywhere = {
    QStringLiteral("Quelmora"), QStringLiteral("Facebook"), QStringLiteral("Apple"),
    QStringLiteral("iPad"),     QStringLiteral("iPads"),    QStringLiteral("mini"),
    QStringLiteral("Pro"),      QStringLiteral("HEVC"),     QStringLiteral("AAC"),
    QStringLiteral("MP4"),      QStringLiteral("TV"),       QStringLiteral("HD"),
    QStringLiteral("Mbit"),     QStringLiteral("Kbit"),     QStringLiteral("kHz"),
    QStringLiteral("KB"),       QStringLiteral("MB"),       QStringLiteral("GB"),
    QStringLiteral("Ctrl"),     QStringLiteral("OK"),       QStringLiteral("mkv"),
    QStringLiteral("holiday"),  // the row's file name
};
// Words each language writes as English does (checked with the translators' files).
const QMap<QString, QStringList> SameWordsIn = {
    {QStringLiteral("de"),
     {QStringLiteral("Status"), QStringLiteral("Pause"), QStringLiteral("Stop")}},
    {QStringLiteral("fr"),
     {QStringLiteral("Pause"), QStringLiteral("Options"), QStringLiteral("Stop")}},
    {QStringLiteral("es"), {}},
};

// The words of `text` a translation would change: names, numbers, sizes, paths and the web
// address taken out.
QStringList WordsToTranslate(QString text, const QString& language)
{
    // The web address goes first, then any token holding a slash, then any token holding a digit.
    // "Quelmora 2.0 at 8 Mbit/s for iPad" leaves "at" and "for", because Quelmora and iPad are
    // names.
    text.remove(QStringLiteral(QUELMORA_WEBSITE_TEXT));
    text.remove(QRegularExpression(QStringLiteral("\\S*/\\S*")));    // paths, "Mbit/s"
    text.remove(QRegularExpression(QStringLiteral("\\S*\\d\\S*")));  // numbers, "720p", "v1.0"
    QStringList words;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts)) {
        // Case is ignored. A language missing from SameWordsIn gets an empty list, so only the
        // shared names are exempt.
        if (word.size() < 2 || NamesEverywhere.contains(word, Qt::CaseInsensitive)
            || SameWordsIn.value(language).contains(word, Qt::CaseInsensitive))
            continue;
        words << word;
    }
    return words;
}

class TranslatedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        videos = TestSupport::NewFolder(QStringLiteral("videos"));
    }
    void TearDown() override
    {
        // An ASSERT that ends a test in the middle of its language loop leaves a translation
        // installed; removing it here keeps it from reaching the next test.
        RemoveTranslations(*qApp);
        UiTest::RestoreProgramState();
    }
    std::shared_ptr<UiTest::Recorders> recorders;
    QString videos;
};

TEST_F(TranslatedWindowTest, NoEnglishLeftInAnyLanguage)
{
    QMap<QString, QString> english;
    {
        // The block ends each ShownWindows before the next one is made.
        const ShownWindows shown(videos);
        english = ReadableTexts(shown);
    }
    // Guards against a run that finds almost no texts and so passes with nothing compared.
    ASSERT_GT(english.size(), 20) << "the texts of the windows were not found";
    for (const QString& language : TestSupport::ShippedLanguages()) {
        // InstallTranslations returns the language it installed; anything else means the language
        // did not load.
        ASSERT_EQ(InstallTranslations(*qApp, {language}), language);
        QStringList left;
        {
            const ShownWindows shown(videos);
            const QMap<QString, QString> translated = ReadableTexts(shown);
            for (auto it = english.cbegin(); it != english.cend(); ++it) {
                // A place missing from the translated run falls back to the English text, so it is
                // reported like an untranslated one.
                const QString seen = translated.value(it.key(), it.value());
                // Unchanged text passes when nothing in it needs translating: "OK" or "720p" stays
                // as it is.
                if (seen == it.value() && !WordsToTranslate(it.value(), language).isEmpty())
                    left << it.key() + QStringLiteral(": ") + it.value();
            }
        }
        // Removed before the next language is installed, so languages never stack.
        RemoveTranslations(*qApp);
        EXPECT_TRUE(left.isEmpty())
            << qPrintable(language) << ": " << left.size() << " English texts:\n  "
            << qPrintable(left.join(QStringLiteral("\n  ")));
    }
}

// ---- The room each text has ----

// What each control has, for the translators: QUELMORA_WIDTHS_REPORT=<file> writes the table.
void WriteRooms(const QList<Room>& english, const QMap<QString, QList<Room>>& translated)
{
    // Off unless the variable names a file; a file that cannot be opened just means no report.
    const QString path = qEnvironmentVariable("QUELMORA_WIDTHS_REPORT");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "# control | pixels available | English: pixels, text";
    // QMap::keys and the range-for over the map both go in key order, so each column sits under
    // its language's header.
    for (const QString& language : translated.keys())
        out << " | " << language << ": pixels";
    out << "\n";
    // One line per English control. A language's width is found by place, with -1 where that
    // language has no such control, as in: Form1/btnStop | 90 | 40, "Stop" | 52 | -1.
    for (int i = 0; i < english.size(); ++i) {
        const Room& room = english[i];
        out << room.where << " | " << room.available << " | " << room.needed << ", \""
            << Readable(room.text) << "\"";
        for (const QList<Room>& rooms : translated) {
            const auto same = std::find_if(rooms.begin(), rooms.end(),
                                           [&](const Room& r) { return r.where == room.where; });
            out << " | " << (same == rooms.end() ? -1 : same->needed);
        }
        out << "\n";
    }
}

TEST_F(TranslatedWindowTest, EveryTextFitsItsPlaceInEveryLanguage)
{
    QList<Room> english;
    {
        const ShownWindows shown(videos);
        english = Rooms(shown);
    }
    ASSERT_GT(english.size(), 10);
    QMap<QString, QList<Room>> translated;
    // The empty first entry is the English run, with no translation installed. It must fit too,
    // but it is not added to the report's columns.
    for (const QString& language : QStringList{QString()} + TestSupport::ShippedLanguages()) {
        if (!language.isEmpty()) {
            ASSERT_EQ(InstallTranslations(*qApp, {language}), language);
        }
        QStringList cut;
        {
            const ShownWindows shown(videos);
            const QList<Room> rooms = Rooms(shown);
            for (const Room& room : rooms) {
                // A text that needs exactly the pixels available still fits.
                if (room.needed > room.available)
                    cut << QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                               .arg(room.where, Readable(room.text))
                               .arg(room.needed)
                               .arg(room.available);
            }
            if (!language.isEmpty())
                translated.insert(language, rooms);
        }
        RemoveTranslations(*qApp);
        EXPECT_TRUE(cut.isEmpty())
            << qPrintable(language.isEmpty() ? QStringLiteral("English") : language)
            << ": texts cut:\n  " << qPrintable(cut.join(QStringLiteral("\n  ")));
    }
    // Written after every language has run; an ASSERT that fails earlier leaves no report.
    WriteRooms(english, translated);
}

}  // namespace
