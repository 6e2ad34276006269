#pragma once

namespace kv {

// The numbers of the sixteen-colour text palette that the program uses.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kCyan = 3;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

// A foreground on a background.
struct Colours {
  int foreground;
  int background;
  bool operator==(const Colours&) const = default;
};

// What each pair of colours is for: screens name the role, never the numbers.
inline constexpr Colours kExplanationColours{kLightCyan, kBlack};  // text and prompts
inline constexpr Colours kKeyNameColours{kBrightWhite, kBlack};    // keys in a legend
inline constexpr Colours kValueColours{kBrightWhite, kBlack};      // values on the review
inline constexpr Colours kFieldColours{kBrightWhite, kCyan};       // input fields
inline constexpr Colours kBarColours{kYellow, kBlue};              // title and notice bars
inline constexpr Colours kExitColours{kLightGrey, kBlack};         // the screen left at the end

}  // namespace kv
