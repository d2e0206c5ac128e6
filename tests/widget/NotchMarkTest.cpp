/*
 * Covers how the brand mark chooses between app icon, logo and capsule, and what is then drawn.
 * NotchMark::look decides from the size, the framed flag and which pictures exist;
 * NotchMark::paint draws the chosen one into a rectangle. Two tests check these directly, and the
 * third fills a sheet with dark and light samples, the glass backdrop among them.
 */
#include "Core/Brand.h"
#include "Core/NotchMark.h"
#include "Core/Theme.h"
#include "Core/VisualEffectBackdrop.h"

#include "VisualArtifacts.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(NotchMark, WhichPictureAndItsGlow)
{
    // The arguments are the size, framed, icon present and logo present. At this size the glow
    // radius comes to 9%, 64 × 0.09 = 5.76, and the capsule height below to 6%, 64 × 0.06 = 3.84.
    const auto logo = NotchMark::look(64, false, true, true);
    EXPECT_EQ(logo.kind, NotchMark::Kind::logo);
    EXPECT_DOUBLE_EQ(logo.glowRadius, 5.76);
    EXPECT_EQ(logo.glowOpacity, 0.3);
    // An unframed mark ignores the icon even when there is one, so without a logo it goes straight
    // to the capsule.
    const auto capsule = NotchMark::look(64, false, true, false);
    EXPECT_EQ(capsule.kind, NotchMark::Kind::capsule);
    EXPECT_DOUBLE_EQ(capsule.capsuleHeight, 3.84);
    EXPECT_EQ(NotchMark::look(64, true, true, true).kind, NotchMark::Kind::icon);
    EXPECT_EQ(NotchMark::look(64, true, false, true).kind, NotchMark::Kind::logo); // no icon: the bare logo
    EXPECT_EQ(NotchMark::look(64, true, false, false).kind, NotchMark::Kind::capsule);
}

TEST(NotchMark, DrawsEachFallback)
{
    auto paint = [](bool framed, const std::optional<QImage>& icon, const std::optional<QImage>& logo) {
        QImage img(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        NotchMark::paint(p, QRectF(0, 0, 64, 64), framed, icon, logo);
        return img;
    };
    // The capsule: a thin bar across the middle in the brand sweep, pink on the leading end, cyan on the other.
    const QImage capsule = paint(false, std::nullopt, std::nullopt);
    // The bar is 3.84 tall around y = 32, so y = 20 is well clear of it. The transparent fill
    // makes an alpha of 0 mean that nothing was drawn there.
    EXPECT_EQ(qAlpha(capsule.pixel(32, 20)), 0);
    const QColor left = capsule.pixelColor(4, 32), right = capsule.pixelColor(60, 32);
    EXPECT_GT(left.alpha(), 200);
    EXPECT_GT(left.red(), left.blue());
    EXPECT_GT(right.blue(), right.red());

    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::green);
    const QImage framed = paint(true, icon, Brand::logo());
    EXPECT_EQ(framed.pixelColor(1, 1), QColor(Qt::green)); // fitted into the whole square, no glow
    // Without a logo the unframed mark would be the capsule, which could also pass the two checks
    // below, so the logo has to exist for them to mean anything.
    ASSERT_TRUE(Brand::logo());
    const QImage bare = paint(false, icon, Brand::logo());
    EXPECT_NE(bare.pixelColor(32, 32), QColor(Qt::green));
    EXPECT_GT(qAlpha(bare.pixel(32, 32)), 0);
}

TEST(NotchMark, Renders)
{
    VisualArtifacts::Sheet sheet;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const int row = scheme == ColorScheme::dark ? 0 : 1;
        NotchMark bare(64, false);
        sheet.add(row, QStringLiteral("logo 64"), VisualArtifacts::grab(&bare, scheme));
        QWidget holder;
        holder.resize(64, 64);
        auto paintInto = [&](bool framed, const std::optional<QImage>& icon, const std::optional<QImage>& logo) {
            // 80 points leave 8 on each side of the 64-point mark, more than the glow radius of
            // 5.76. The pixel ratio is set before the painter starts, so drawing stays in points
            // on an image of 160 pixels.
            QImage img(QSize(80, 80) * 2, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(2);
            img.fill(VisualArtifacts::backdrop(scheme));
            QPainter p(&img);
            NotchMark::paint(p, QRectF(8, 8, 64, 64), framed, icon, logo);
            return img;
        };
        sheet.add(row, QStringLiteral("app icon"), paintInto(true, Brand::image(QStringLiteral("AppIcon")), Brand::logo()));
        sheet.add(row, QStringLiteral("no logo"), paintInto(false, std::nullopt, std::nullopt));
        VisualEffectBackdrop glass(scheme == ColorScheme::dark ? VisualEffectBackdrop::Material::hudWindow
                                                               : VisualEffectBackdrop::Material::popover);
        glass.resize(64, 64);
        sheet.add(row, QStringLiteral("glass"), VisualArtifacts::grab(&glass, scheme));
    }
    sheet.save(QStringLiteral("brand"));
}
