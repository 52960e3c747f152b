/*
 * Gives names to icon code points that other files pass to theme::icon with a colour and a size.
 * All of them lie in Unicode's private use area, U+E000 to U+F8FF, so they have a meaning only in
 * the icon font, and each fits in one char16_t.
 */
#pragma once

// Code points of the icon font used by the administration's screens.
namespace adminicons {

inline constexpr char16_t home = 0xE88A;
inline constexpr char16_t hospital = 0xE548;
inline constexpr char16_t calendar = 0xE935;
inline constexpr char16_t group = 0xE7EF;
inline constexpr char16_t document = 0xE873;
inline constexpr char16_t questionnaire = 0xE85D;
inline constexpr char16_t personAdd = 0xE7FE;
inline constexpr char16_t filter = 0xE152;
// The plain word is a C++ keyword and cannot be a name.
inline constexpr char16_t deleteIcon = 0xE872;
inline constexpr char16_t deselect = 0xEBB6;
inline constexpr char16_t arrowUp = 0xE5D8;
inline constexpr char16_t arrowDown = 0xE5DB;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t search = 0xE8B6;
inline constexpr char16_t add = 0xE145;
inline constexpr char16_t addCircle = 0xE148;
inline constexpr char16_t copy = 0xE14D;
inline constexpr char16_t shortText = 0xE261;
inline constexpr char16_t longText = 0xE8D2;
inline constexpr char16_t info = 0xE88E;
inline constexpr char16_t error = 0xE001;
inline constexpr char16_t requiredOn = 0xE86C;
inline constexpr char16_t requiredOff = 0xE836;

} // namespace adminicons
