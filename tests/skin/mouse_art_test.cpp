// The model pictures against the shipped catalogue and descriptors: every
// model has a picture, and every label anchor of a descriptor points at the
// button it names, with its label end beside the mouse, not over it.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <QString>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/descriptor.h"
#include "skin/mouse_art.h"
#include "skin/picture_writer.h"
#include "support/test_support.h"

namespace skin {
namespace {

using vantrel::test::SourceDataDir;

// One catalogue model: its device attribute, its loaded descriptor and the file name of the
// picture the catalogue names.
struct ShippedModel {
    std::string attr;
    vantrel::Descriptor descriptor;
    std::string catalogue_image;
};

// Loads the catalogue and each model's descriptor from the source data folder; failures are
// recorded with EXPECT so the other models are still checked. At least three models are expected.
std::vector<ShippedModel> ShippedModels() {
    vantrel::Catalogue catalogue;
    EXPECT_TRUE(catalogue.Load(SourceDataDir() / "config.xml", SourceDataDir() / "skins" / "default"));
    std::vector<ShippedModel> models;
    for (const auto& entry : catalogue.Models()) {
        ShippedModel model{entry.device_attr, {}, entry.image.filename().string()};
        EXPECT_TRUE(vantrel::LoadDescriptor(vantrel::DescriptorPath(SourceDataDir(), entry.device_attr), model.descriptor))
            << entry.device_attr;
        models.push_back(std::move(model));
    }
    EXPECT_GE(models.size(), 3u);
    return models;
}

const MouseArt& ArtOf(const ShippedModel& model) {
    const MouseArt* art = FindMouseArt(QString::fromStdString(model.descriptor.mouse_img));
    if (art == nullptr) {
        ADD_FAILURE() << "no picture is drawn for " << model.descriptor.mouse_img;
        // A missing picture is recorded as a failure and the first drawn model is returned so the
        // caller can go on; MouseModels() must not be empty for this.
        return MouseModels().front();
    }
    return *art;
}

// Linear search by key value; nullptr if the picture has no such button.
const PressableButton* FindButton(const MouseArt& art, int key_value) {
    for (const PressableButton& button : art.pressable) {
        if (button.key_value == key_value) {
            return &button;
        }
    }
    return nullptr;
}

TEST(MouseArt, EveryCatalogueModelHasItsPicture) {
    for (const ShippedModel& model : ShippedModels()) {
        EXPECT_NE(FindMouseArt(QString::fromStdString(model.descriptor.mouse_img)), nullptr) << model.attr;
        // The catalogue's picture, as a file name only, must equal the descriptor's mouse_img.
        EXPECT_EQ(model.descriptor.mouse_img, model.catalogue_image)
            << model.attr << ": the catalogue and the descriptor name the same picture";
    }
}

TEST(MouseArt, EveryLabelAnchorLiesOnTheButtonItNames) {
    for (const ShippedModel& model : ShippedModels()) {
        const MouseArt& art = ArtOf(model);
        for (const auto& key : model.descriptor.buttons) {
            const PressableButton* button = FindButton(art, key.key_value);
            ASSERT_NE(button, nullptr) << model.attr << ": no button drawn for key_value " << key.key_value;
            // (x1, y) is the label's anchor on the mouse; it must fall inside the drawn button's
            // shape.
            EXPECT_TRUE(button->shape.contains(QPointF(key.x1, key.y)))
                << model.attr << ": anchor (" << key.x1 << ", " << key.y << ") of key_value " << key.key_value
                << " is off its button";
        }
    }
}

TEST(MouseArt, LabelEndsLieBesideTheShellOnTheLabelsSide) {
    for (const ShippedModel& model : ShippedModels()) {
        const QRectF shell = ArtOf(model).body.boundingRect();
        for (const auto& key : model.descriptor.buttons) {
            // direction 0 puts the label left of the shell, any other value right; x2 must lie
            // outside the shell's bounding rectangle on that side.
            if (key.direction == 0) {
                EXPECT_LT(key.x2, shell.left()) << model.attr << ": key_value " << key.key_value << " labels to the left";
            } else {
                EXPECT_GT(key.x2, shell.right()) << model.attr << ": key_value " << key.key_value << " labels to the right";
            }
        }
    }
}

TEST(MouseArt, AnchorsAreOpaqueAndLabelEndsClearInTheRenderedPicture) {
    for (const ShippedModel& model : ShippedModels()) {
        const MouseArt& art = ArtOf(model);
        // The picture is rendered at MousePictureSize() and its pixels are then indexed directly
        // by the descriptor's coordinates.
        const QImage picture = RenderPicture(MousePictureSize(), 1, [&art](QPainter& painter) { DrawMouse(painter, art); })
                                   .convertToFormat(QImage::Format_ARGB32);
        for (const auto& key : model.descriptor.buttons) {
            EXPECT_EQ(qAlpha(picture.pixel(key.x1, key.y)), 255) << model.attr << " anchor of key_value " << key.key_value;
            // Alpha below 16 counts as clear, allowing a faint edge near the label end.
            EXPECT_LT(qAlpha(picture.pixel(key.x2, key.y)), 16) << model.attr << " label end of key_value " << key.key_value;
        }
    }
}

TEST(MouseArt, OnlyModelsWithALightingPageShowLights) {
    for (const ShippedModel& model : ShippedModels()) {
        // lit must be true exactly for the models whose descriptor has a lighting page.
        EXPECT_EQ(ArtOf(model).lit, model.descriptor.light_page) << model.attr;
    }
}

QImage Rendered(const MouseArt& art) {
    return RenderPicture(MousePictureSize(), 1, [&art](QPainter& painter) { DrawMouse(painter, art); })
        .convertToFormat(QImage::Format_ARGB32);
}

// The share of the two mice's area where the pictures tell them apart: a
// pixel of either mouse whose colour differs by more than a tenth.
double Difference(const QImage& a, const QImage& b) {
    // Pixels where both pictures have alpha below 128 lie outside both mice and are skipped; the
    // rest form the area.
    int area = 0;
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (p.alpha() < 128 && q.alpha() < 128) continue;
            ++area;
            // The largest difference over the four channels; above 25, about a tenth of 255, the
            // pixel counts as different. With 1000 area pixels of which 150 differ the share is
            // 0.15.
            const int distance = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                           std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
            different += distance > 25 ? 1 : 0;
        }
    }
    // Two pictures with no area give 0.
    return area == 0 ? 0.0 : static_cast<double>(different) / area;
}

TEST(MouseArt, EveryModelHasAPictureOfItsOwnNotAnothersRetouched) {
    const std::vector<MouseArt>& models = MouseModels();
    std::vector<QImage> pictures;
    for (const MouseArt& art : models) pictures.push_back(Rendered(art));
    // Each pair of drawn models is compared once, with i < j; at least a fifth of their shared
    // area must differ.
    for (std::size_t i = 0; i < models.size(); ++i) {
        for (std::size_t j = i + 1; j < models.size(); ++j) {
            EXPECT_GE(Difference(pictures[i], pictures[j]), 0.2)
                << models[i].file_name.toStdString() << " and " << models[j].file_name.toStdString()
                << " look alike";
        }
    }
}

}  // namespace
}  // namespace skin
