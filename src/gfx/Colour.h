// Colour words. A script colour is 0x00BBGGRR (red in the low byte); a
// vertex or device colour is 0xAARRGGBB. Hue, saturation and value are bytes
// 0..255, hue 255 standing for 360 degrees.
#pragma once

#include <cstdint>

uint32_t Graphics_ColourToARGB(uint32_t colour, float alpha);
uint32_t Graphics_ColourToARGBByte(uint32_t colour, uint32_t alphaByte);
uint32_t Graphics_ColourWithAlphaByte(uint32_t colour, uint32_t alphaByte);
uint32_t Graphics_UnitToByte(float value);
uint32_t Graphics_MergeColour(uint32_t a, uint32_t b, float amount);
uint32_t Colour_SwapRB(uint32_t colour);

int32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b);
int32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b);

struct ColourBytes {
    uint8_t b[3];
};

void Colour_SetBytes(ColourBytes* c, uint8_t a, uint8_t b, uint8_t d);
void Colour_SetBytesBGR(ColourBytes* c, uint8_t a, uint8_t b, uint8_t d);
uint32_t Colour_BytesToWord(const ColourBytes* c);
// {B, G, R} to {H, S, V} and back.
ColourBytes Colour_RGBToHSV(const ColourBytes& bgr);
ColourBytes Colour_HSVToRGB(const ColourBytes& hsv);
ColourBytes Colour_ToHSV(uint32_t colour);
uint32_t Colour_FromHSV(const ColourBytes& hsv);
uint32_t Colour_Merge(uint32_t c1, uint32_t c2, float amount);
