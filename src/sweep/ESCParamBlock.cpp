#include "sweep/ESCParamBlock.h"

void ESCParamBlock_InitFresh(ESCParamBlock& b)
{
    b = ESCParamBlock{};
    b.settings[2] = 5;
    b.commonBytes = {5, 41, 1, 1, 0};
    b.commonWords = {26, 18, 18, 9};
    b.commonLongs = {10, 0};
    b.commonWords2 = {4095, 0};
    b.lastBytes = {0, 1, 0, 0, 0, 0, 0};
}
