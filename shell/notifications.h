// The desktop notification at the end of a batch, through org.freedesktop.Notifications on
// the session bus, with an "Open folder" action. Silent where no notification server answers.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>

class BatchNotifier : public QObject {
    Q_OBJECT
public:
    // `openFolder` runs when the user picks a notification's action, with that
    // notification's output folder.
    explicit BatchNotifier(std::function<void(const QString& folder)> openFolder,
                           QObject* parent = nullptr);
    ~BatchNotifier() override;

    // Sends the notification without waiting for the server's answer (the window goes on at
    // once); the answer's id is kept to match the action later. Once the program is quitting
    // no event loop would deliver that answer, so then the send is waited for, briefly.
    // `title` says how the batch ended, `summary` what came of its rows.
    void notifyBatchEnded(const QString& title, const QString& summary,
                          const QString& outputFolder);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void listen();

    std::function<void(const QString&)> m_openFolder;
    QHash<uint, QString> m_folders;  // shown notifications → their output folder
    QString m_listeningOn;           // the connection the signals are connected on
};
