/*
 * Swaps in a process-wide Qt message handler that keeps the text of matching messages and passes
 * nothing on, then puts the former handler back.
 */
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// The log lines of one category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category)
    {
        // Set before the handler goes in: a lambda that captures nothing can reach the instance
        // only through this static.
        current_ = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (current_ && context.category && current_->category_ == context.category)
                current_->lines.append(text);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines;

private:
    static inline LogCapture* current_ = nullptr;
    QByteArray category_;
    QtMessageHandler previous_;
};
