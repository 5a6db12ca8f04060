#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

// Where things are on the launcher's 800 × 600 picture.  The picture paints its
// labels, icons and web address into these rectangles and the window lays its
// hot areas, tool buttons and the read-me exactly over them.
namespace mirulan::launcher::layout {

inline constexpr QSize kPicture(800, 600);

// The six labels down the left side, top to bottom: 单字 词语 成语 附录 查义 其他.
inline constexpr int kLabelCount = 6;
inline constexpr std::array<QRect, kLabelCount> kLabels{
    QRect(48, 170, 150, 52),
    QRect(48, 236, 150, 52),
    QRect(48, 302, 150, 52),
    QRect(48, 368, 150, 52),
    QRect(48, 434, 150, 52),
    QRect(48, 500, 150, 52),
};

// The six small icons at the top right, left to right: web site, help, update,
// settings, minimise, close.  The tool buttons lie over the last five.
inline constexpr int kIconCount = 6;
inline constexpr QSize kIcon(26, 26);
inline constexpr QRect iconRect(int index)
{
    return QRect(QPoint(800 - 14 - (kIconCount - index) * 32 + 6, 10), kIcon);
}

inline constexpr QRect kProductName(232, 54, 540, 60);
inline constexpr QRect kWebAddress(236, 120, 330, 22);
inline constexpr QRect kReadmePanel(232, 164, 528, 396);
inline constexpr QRect kReadme(244, 176, 504, 372); // the scrolling text inside the panel

} // namespace mirulan::launcher::layout
