// A fixture giving each settings test its own settings file in a fresh temporary folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "settingsfile.h"
#include "testsupport.h"

namespace SettingsTesting {

// What the file holds once the program's key is made and holds no value.
inline const QByteArray kKeyLines = "Windows Registry Editor Version 5.00\n\n"
                                    "[HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora]\n";

// The store points at m_file, in a folder m_folder that does not exist yet, for the length of
// one test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder =
            TestSupport::NewFolder(QStringLiteral("settings")) + QStringLiteral("/Ostrivane");
        m_file = m_folder + QStringLiteral("/Quelmora.reg");
        SetSettingsFilePath(m_file);
    }
    void TearDown() override { SetSettingsFilePath(QString()); }

    // Puts `bytes` in the settings file as another program (or an older copy) would have.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(m_folder);
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray fileBytes() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_folder;
    QString m_file;
};

} // namespace SettingsTesting
