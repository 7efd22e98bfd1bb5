#pragma once

namespace zqx {

// The twelve policy lines, in the order of their tables DETA, DETB, DETC,
// DETEQ, DETF, DETFLD, DETHLTH, DETL, DETS, DETU, DETW and DETINVEST.
enum PolicyType : int {
    ptAuto = 0,
    ptBoat = 1,
    ptCommercial = 2,
    ptEarthQuake = 3,
    ptFire = 4,
    ptFlood = 5,
    ptHealth = 6,
    ptLife = 7,
    ptSurplus = 8,
    ptUmbrella = 9,
    ptWorkComp = 10,
    ptFin = 11,
};

inline constexpr int PolicyTypeCount = 12;

} // namespace zqx
