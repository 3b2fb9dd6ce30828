// The game's colours. Block colours vary in lightness as well as hue so that they
// stay apart for colour-blind players; every label is white with a dark outline.
#pragma once
#include <array>

#include "engine/math.h"

namespace palette {

// One colour per exponent index, repeating every 12.
inline const std::array<eng::Color, 12> kBlocks{
    eng::Color::rgb(0x56b4e9),  // 2     sky blue
    eng::Color::rgb(0xf0a202),  // 4     amber
    eng::Color::rgb(0x00a67e),  // 8     bluish green
    eng::Color::rgb(0xe64b8c),  // 16    raspberry
    eng::Color::rgb(0x2f6fd6),  // 32    royal blue
    eng::Color::rgb(0xe0603a),  // 64    vermilion
    eng::Color::rgb(0xb98ad8),  // 128   lilac
    eng::Color::rgb(0x8bbf3a),  // 256   lime
    eng::Color::rgb(0x7b3fa0),  // 512   deep purple
    eng::Color::rgb(0xf2c84b),  // 1K    sunflower
    eng::Color::rgb(0x946846),  // 2K    cocoa
    eng::Color::rgb(0x39b9b9),  // 4K    teal
};

inline const eng::Color kBackground = eng::Color::rgb(0x161b38);
inline const eng::Color kBackgroundTop = eng::Color::rgb(0x27306a);
inline const eng::Color kBoard = eng::Color::rgb(0x283063);
inline const eng::Color kBoardBottom = eng::Color::rgb(0x1f2652);
inline const eng::Color kBoardCell = eng::Color::rgb(0x323b78);
inline const eng::Color kLabel = eng::Color::rgb(0xffffff);
inline const eng::Color kLabelOutline = eng::Color::rgb(0x141830, 0.9f);
inline const eng::Color kLineRim = eng::Color::rgb(0xffffff, 0.9f);

inline const eng::Color kPanel = eng::Color::rgb(0x2c3570);
inline const eng::Color kPanelBottom = eng::Color::rgb(0x222a5c);
inline const eng::Color kPanelEdge = eng::Color::rgb(0x4a56a8);
inline const eng::Color kOverlay = eng::Color::rgb(0x0d1128, 0.8f);
inline const eng::Color kCounter = eng::Color::rgb(0x151a38, 0.85f);
inline const eng::Color kText = eng::Color::rgb(0xffffff);
inline const eng::Color kTextSoft = eng::Color::rgb(0xc8cdf2);
inline const eng::Color kTextOutline = eng::Color::rgb(0x10132a, 0.9f);

inline const eng::Color kButtonGreen = eng::Color::rgb(0x4cd36b);
inline const eng::Color kButtonGreenBottom = eng::Color::rgb(0x22a447);
inline const eng::Color kButtonGreenLip = eng::Color::rgb(0x157a33);
inline const eng::Color kButtonBlue = eng::Color::rgb(0x5b8cff);
inline const eng::Color kButtonBlueBottom = eng::Color::rgb(0x3a62d8);
inline const eng::Color kButtonBlueLip = eng::Color::rgb(0x2744a0);
inline const eng::Color kButtonOrange = eng::Color::rgb(0xffa53d);
inline const eng::Color kButtonOrangeBottom = eng::Color::rgb(0xee7418);
inline const eng::Color kButtonOrangeLip = eng::Color::rgb(0xb3530c);

inline const eng::Color kGem = eng::Color::rgb(0x5ee7ff);
inline const eng::Color kGemDark = eng::Color::rgb(0x1d8fe0);
inline const eng::Color kGold = eng::Color::rgb(0xffd84a);
inline const eng::Color kGoldDark = eng::Color::rgb(0xe79a12);
inline const eng::Color kRuby = eng::Color::rgb(0xff4d6d);
inline const eng::Color kSelection = eng::Color::rgb(0xfff066);
inline const eng::Color kBlastHot = eng::Color::rgb(0xffd34d);
inline const eng::Color kBlastOuter = eng::Color::rgb(0xff7a2e);
inline const eng::Color kHintFinger = eng::Color::rgb(0xfff4e6);
inline const eng::Color kHintFingerEdge = eng::Color::rgb(0x3a2040);
inline const eng::Color kIdleTrail = eng::Color::rgb(0xffffff, 0.6f);
// The flash over a block the chain refuses; its alpha is the flash's peak.
inline const eng::Color kRefuseTint = eng::Color::rgb(0xff2436, 0.72f);

inline const eng::Color kMascotBody = eng::Color::rgb(0xffb3c7);
inline const eng::Color kMascotBodyBottom = eng::Color::rgb(0xf483a6);
inline const eng::Color kMascotBelly = eng::Color::rgb(0xffe3ea);
inline const eng::Color kMascotCheek = eng::Color::rgb(0xff6f91, 0.55f);
inline const eng::Color kMascotInk = eng::Color::rgb(0x3a2040);
inline const eng::Color kHeart = eng::Color::rgb(0xff4f7b);

}  // namespace palette
