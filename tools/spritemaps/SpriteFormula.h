// Sprites made by a rule rather than drawn: the formula sources. A formula
// source names its formula and gives parameter lines; the formula fills the
// frames of the sprite whose size and frame count the header stated.
#pragma once

#include <string>
#include <vector>

#include "spritemaps/SpriteSource.h"

struct FormulaParam {
    std::string key;
    std::vector<std::string> values;
    int line = 0;
};

// What a formula reads: its parameters, with helpers that fail with the
// source's file and line.
class FormulaParams {
public:
    FormulaParams(const SpriteSource& s, std::vector<FormulaParam> list)
        : source(s), params(std::move(list)) {}

    // The parameter `key`, or null when absent; each key may appear once.
    const FormulaParam* Find(const std::string& key) const;
    // A colour given as "r g b" or "r g b a".
    bool Colour(const std::string& key, uint8_t out[4]) const;
    // A whole number.
    bool Int(const std::string& key, int& out) const;
    // A word.
    bool Word(const std::string& key, std::string& out) const;
    // Raises the error for a parameter no formula reads; call once the
    // formula has read what it knows.
    void RejectUnread() const;
    [[noreturn]] void Fail(const FormulaParam* at, const std::string& what) const;

private:
    const SpriteSource& source;
    std::vector<FormulaParam> params;
    mutable std::vector<std::string> read;
};

// Fills `s.frames` (frameCount frames of s.width x s.height) by the formula
// `name`; raises SpriteSourceError for an unknown formula or bad parameters.
void SpriteFormula_Make(const std::string& name, const FormulaParams& params, int frameCount,
                        SpriteSource& s);
