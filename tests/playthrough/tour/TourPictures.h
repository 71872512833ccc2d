#pragma once

// The picture checks of the screenshot tour and its contact sheet: how much of a shot is one colour, how much of it
// changed from the shot before, and a grid of all shots with their labels written as one PNG.

#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tour {

/// How varied a band of a picture is.
struct Spread
{
    /// The share of its pixels in the most common colour (five bits a channel).
    double topShare = 1.0;
    /// The standard deviation of its brightness (0 to 255).
    double brightnessDeviation = 0.0;

    /// One colour or nearly so: a blank, cleared or flooded frame.
    bool NearlyUniform(double maxTopShare, double minDeviation) const
    {
        return topShare > maxTopShare || brightnessDeviation < minDeviation;
    }
};

/// The spread of rows `top` to `bottom` (exclusive, counted from the picture's top) of `picture`.
Spread Measure(const engine::Texture2D& picture, int top, int bottom);

/// The share of pixels of two pictures of one size that differ by more than `threshold` in a channel; 1 when the
/// sizes differ.
double ChangedShare(const engine::Texture2D& a, const engine::Texture2D& b, int threshold = 24);

/// One cell of the contact sheet.
struct SheetCell
{
    std::shared_ptr<engine::Texture2D> picture; // null: the cell says the shot is missing
    std::string label;
};

/// Writes the cells as a grid of thumbnails (a third of the shots' size) with their labels under them, drawn with
/// the font file `font`, to `file`. False with `error` set when the font cannot be read or the file not written.
bool WriteContactSheet(const std::vector<SheetCell>& cells, const std::filesystem::path& font,
                       const std::filesystem::path& file, std::string& error);

} // namespace tour
