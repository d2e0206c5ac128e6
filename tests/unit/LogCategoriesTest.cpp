#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// A category defined in a second file is a second object under the same name: one of them escapes
// the levels the header gives, and QT_LOGGING_RULES users cannot find them all in one place.
TEST(LogCategoriesTest, EachCategoryIsDefinedOnceAndNamedInTheManPage)
{
    const QString src = QStringLiteral(QB_SOURCE_DIR "/src");
    const QString home = QStringLiteral("Platform/LogCategories.cpp");
    const QRegularExpression definition(QStringLiteral(R"(Q_LOGGING_CATEGORY\(\s*(\w+)\s*,\s*"([^"]+)\")"));
    QHash<QString, QString> byName;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(src.size() + 1);
        for (const auto& m : definition.globalMatch(readAll(path))) {
            EXPECT_EQ(rel, home) << "category " << m.captured(2).toStdString() << " defined outside " << home.toStdString();
            EXPECT_FALSE(byName.contains(m.captured(2))) << m.captured(2).toStdString() << " is defined twice";
            byName.insert(m.captured(2), rel);
        }
    }
    EXPECT_TRUE(byName.contains(QStringLiteral("quillbay.app")));

    // The man page's ENVIRONMENT section names each of them for QT_LOGGING_RULES.
    const QString manual = readAll(QStringLiteral(QB_SOURCE_DIR "/docs/quillbay.1.in"));
    ASSERT_FALSE(manual.isEmpty());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const QRegularExpression named(QStringLiteral("^\\.BR? ") + QRegularExpression::escape(it.key()) +
                                       QStringLiteral("( |$)"), QRegularExpression::MultilineOption);
        EXPECT_TRUE(named.match(manual).hasMatch()) << it.key().toStdString() << " is not in the man page";
    }
}
