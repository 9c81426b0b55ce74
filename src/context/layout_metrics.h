#pragma once

// The layouts' measures: screen ratios and shares. Kept in core, not beside the layout, as
// the context's idea of wide needs them too.

namespace app::metrics {

// Screen shapes, as width : height.
// Portrait layout below this ratio.
inline constexpr double kPortraitRatio = 0.7;
// Wide layout above this ratio (also the zoom's and the tabs' idea of wide). A little below
// 160/111: as a double 160.0 / 111 is larger, and a 160 x 111 screen must count as wide.
inline constexpr double kWideRatio = 1.441441441441441;
// The start screen fits the title art to the width below this ratio, to the height above
// (half of the wide ratio, a little below 80/111).
inline constexpr double kNarrowStartRatio = 0.7207207207207207;

// Editor layouts, as shares of the screen.
inline constexpr double kWideBannerHeight = 0.2;    // of H: the banner strip when wide
inline constexpr double kMiddleColorHeight = 0.35;  // of H: the colour panel, middle layout
inline constexpr double kMiddleTabsHeight = 0.55;   // of H: the tab bar, middle layout
inline constexpr double kMiddleTabsX = 0.005;       // of W: the tab bar's left edge
inline constexpr double kDialogShare = 0.7;         // of W (of H when wide): the dialogs
// The tool bar hangs from the right edge: only this share of it counts as its width there.
inline constexpr double kToolBarShownShare = 0.46;
inline constexpr double kToolBarRightGap = 10;  // pixels from the right edge
inline constexpr double kBarInset = 5;          // pixels below the banner strip and in

// Where the wide layout puts the backdrop: its right edge on the centre line. Zoomed in (the
// backdrop twice as wide), centred on the middle of the left half.
inline double wideBackdropX(double screenW, double backdropW, bool zoomedIn = false) {
  const double x = screenW / 2 - backdropW;
  return zoomedIn ? x / 2 : x;
}

}  // namespace app::metrics
