/*
 * Runs the text helpers of several classes under three process locales and expects the same
 * English text from each. UnderLocale switches both the C library and Qt for one pass of the loop
 * and puts them back when it goes out of scope, also when an assertion leaves the test early.
 */
#include "Media/AudioInfo.h"
#include "Settings/AboutSettings.h"
#include "Settings/GeneralSettings.h"
#include "Utilities/FileSize.h"
#include "Utilities/RelativeTime.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace {

// The process runs under another language, as a session started with LANG set would: the C library's
// numbers and Qt's default locale both follow it.
class UnderLocale {
public:
    explicit UnderLocale(const char* name) : savedQt_(QLocale())
    {
        // Copied into a QByteArray because the string setlocale returns may be overwritten by the
        // next call.
        saved_ = std::setlocale(LC_ALL, nullptr);
        applied_ = std::setlocale(LC_ALL, name) != nullptr;
        // Cuts off the encoding: "de_DE.UTF-8" becomes "de_DE".
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
    }
    ~UnderLocale()
    {
        std::setlocale(LC_ALL, saved_.constData());
        QLocale::setDefault(savedQt_);
    }
    bool applied() const { return applied_; }

private:
    QByteArray saved_;
    QLocale savedQt_;
    bool applied_ = false;
};

} // namespace

TEST(EnglishText, NumbersDatesAndAgesReadTheSameWhateverTheLanguage)
{
    // A fixed time, so the age does not depend on when the test runs.
    const QDateTime now(QDate(2026, 3, 4), QTime(12, 0));
    AudioInfo audio;
    audio.sampleRate = 44100;
    struct Shown {
        const char* what;
        std::function<QString()> text;
        const char* english;
    };
    const Shown shown[] = {
        {"sample rate", [&] { return audio.sampleRateString().value_or(QString()); }, "44.1 kHz"},
        {"tempo", [] { return AudioInfo::bpmString(128.5); }, "128.5 BPM"},
        {"hover delay", [] { return GeneralSettings::hoverDelayTitle(0.5); }, "0.5 s"},
        {"file size", [] { return formatFileSize(1'150'000); }, "1.2 MB"},
        {"age", [&] { return RelativeTime::string(now.addSecs(-3 * 3600), now); }, "3 hr."},
        {"last check", [] { return AboutSettings::checkedAt(QDateTime(QDate(2026, 3, 4), QTime(9, 30))); },
         "Mar 4, 2026 at 9:30 AM"},
        {"last check, afternoon", [] { return AboutSettings::checkedAt(QDateTime(QDate(2026, 11, 21), QTime(21, 5))); },
         "Nov 21, 2026 at 9:05 PM"},
    };
    // German writes a decimal comma and Egyptian Arabic may use other digits, so a helper that
    // followed the locale would differ from the "C" pass.
    for (const char* locale : {"C", "de_DE.UTF-8", "ar_EG.UTF-8"}) {
        SCOPED_TRACE(locale);
        UnderLocale under(locale);
        // scripts/install-deps --tests generates these languages.
        ASSERT_TRUE(under.applied()) << "the " << locale << " locale is not installed";
        for (const Shown& s : shown)
            EXPECT_EQ(s.text(), QString::fromUtf8(s.english)) << s.what;
    }
}
