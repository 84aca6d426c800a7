// pixaro draw, named colours: the 256 public colour variables, the RGB values they
// stand for, and the references through which the library resolves them for the open
// driver. The table is alphabetical; black is entry 12 and white entry 250.
#include "named_colours.h"

namespace pixaro {

// Each of these 256 variables has static storage duration, so it holds zero until something
// assigns it, and nothing in this file assigns it. The order of the names matters: the i-th name
// here must be the i-th entry in named_colour_refs and the i-th value in NAMED_COLOUR_RGB, because
// the tables are matched only by position. For example, red is the 208th name, so it sits at index
// 207 in both tables below. A new name must go into all three lists at the same place, or every
// later name will be paired with the wrong RGB value.
uint32_t alice_blue, amber, amethyst, antique_white, apricot, aqua, aquamarine, army_green,
    ash_gray, azure, beige, bisque, black, blanched_almond, blond, blue, blue_gray, blue_violet,
    blush, bondi_blue, brass, bright_green, bronze, brown, buff, burgundy, burly_wood, burnt_orange,
    burnt_sienna, burnt_umber, byzantium, cadet_blue, camel, canary, cardinal, carmine, carnation,
    celadon, cerise, cerulean, champagne, charcoal, chartreuse, cherry, chestnut, chocolate,
    cinnabar, coral, cornflower_blue, cornsilk, crimson, cyan, dark_blue, dark_brown, dark_cyan,
    dark_goldenrod, dark_gray, dark_green, dark_grey, dark_khaki, dark_magenta, dark_olive_green,
    dark_orange, dark_orchid, dark_red, dark_salmon, dark_sea_green, dark_slate_blue,
    dark_slate_gray, dark_slate_grey, dark_turquoise, dark_violet, deep_pink, deep_sky_blue, denim,
    desert_sand, dim_gray, dim_grey, dodger_blue, ecru, eggplant, eggshell, emerald, fawn,
    fern_green, firebrick, flax, floral_white, forest, forest_green, fuchsia, gainsboro,
    ghost_white, gold, goldenrod, gray, green, green_yellow, grey, harlequin, hazel, heliotrope,
    honeydew, hot_pink, hunter_green, iceberg, inchworm, indian_red, indigo, iris, ivory, jade,
    jasmine, jet, jungle_green, kelly_green, khaki, lapis, lavender, lavender_blush, lawn_green,
    lemon, lemon_chiffon, lemon_lime, light_blue, light_coral, light_cyan, light_goldenrod_yellow,
    light_gray, light_green, light_grey, light_pink, light_salmon, light_sea_green, light_sky_blue,
    light_slate_gray, light_slate_grey, light_steel_blue, light_yellow, lime, lime_green, linen,
    magenta, magnolia, mahogany, malachite, mango, maroon, mauve, medium_aquamarine, medium_blue,
    medium_forest_green, medium_orchid, medium_purple, medium_sea_green, medium_slate_blue,
    medium_spring_green, medium_turquoise, medium_violet_red, melon, midnight_blue, midnight_green,
    mint, mint_cream, misty_rose, moccasin, moss_green, mulberry, mustard, navajo_white, navy,
    navy_blue, neon_green, ocean_blue, ochre, old_gold, old_lace, old_rose, olive, olive_drab,
    olivine, onyx, orange, orange_peel, orange_red, orchid, pale_goldenrod, pale_green,
    pale_turquoise, pale_violet_red, papaya_whip, peach, peach_puff, pear, periwinkle, persimmon,
    peru, pine_green, pink, pistachio, platinum, plum, powder_blue, prussian_blue, puce, purple,
    rebecca_purple, red, rose, rosy_brown, royal_blue, ruby, rust, saddle_brown, saffron, salmon,
    sand, sandy_brown, sapphire, scarlet, sea_foam, sea_green, seashell, sepia, shamrock, sienna,
    silver, sky_blue, sky_magenta, slate, slate_blue, slate_gray, slate_grey, smalt, snow,
    spring_green, spruce, steel_blue, steel_gray, straw, sunset_orange, tan, tangerine, taupe, teal,
    thistle, tomato, turquoise, violet, wheat, white, white_smoke, wine, yellow, yellow_green,
    zaffre;

// Index i holds the address of the i-th colour variable, so a loop over indices can write
// NAMED_COLOUR_RGB[i] (or a value derived from it) through named_colour_refs[i]. For example,
// index 207 holds &red, which pairs with rgb(255, 0, 0). The const applies to the array only: the
// addresses are fixed, but the variables they point to can still be written through them. The size
// is fixed at 256. A 257th initializer will not compile. If an entry is left out, the trailing
// slots become null pointers, and every name after the gap is paired with the wrong RGB value.
const std::array<uint32_t*, 256> named_colour_refs = {&alice_blue,
                                                      &amber,
                                                      &amethyst,
                                                      &antique_white,
                                                      &apricot,
                                                      &aqua,
                                                      &aquamarine,
                                                      &army_green,
                                                      &ash_gray,
                                                      &azure,
                                                      &beige,
                                                      &bisque,
                                                      &black,
                                                      &blanched_almond,
                                                      &blond,
                                                      &blue,
                                                      &blue_gray,
                                                      &blue_violet,
                                                      &blush,
                                                      &bondi_blue,
                                                      &brass,
                                                      &bright_green,
                                                      &bronze,
                                                      &brown,
                                                      &buff,
                                                      &burgundy,
                                                      &burly_wood,
                                                      &burnt_orange,
                                                      &burnt_sienna,
                                                      &burnt_umber,
                                                      &byzantium,
                                                      &cadet_blue,
                                                      &camel,
                                                      &canary,
                                                      &cardinal,
                                                      &carmine,
                                                      &carnation,
                                                      &celadon,
                                                      &cerise,
                                                      &cerulean,
                                                      &champagne,
                                                      &charcoal,
                                                      &chartreuse,
                                                      &cherry,
                                                      &chestnut,
                                                      &chocolate,
                                                      &cinnabar,
                                                      &coral,
                                                      &cornflower_blue,
                                                      &cornsilk,
                                                      &crimson,
                                                      &cyan,
                                                      &dark_blue,
                                                      &dark_brown,
                                                      &dark_cyan,
                                                      &dark_goldenrod,
                                                      &dark_gray,
                                                      &dark_green,
                                                      &dark_grey,
                                                      &dark_khaki,
                                                      &dark_magenta,
                                                      &dark_olive_green,
                                                      &dark_orange,
                                                      &dark_orchid,
                                                      &dark_red,
                                                      &dark_salmon,
                                                      &dark_sea_green,
                                                      &dark_slate_blue,
                                                      &dark_slate_gray,
                                                      &dark_slate_grey,
                                                      &dark_turquoise,
                                                      &dark_violet,
                                                      &deep_pink,
                                                      &deep_sky_blue,
                                                      &denim,
                                                      &desert_sand,
                                                      &dim_gray,
                                                      &dim_grey,
                                                      &dodger_blue,
                                                      &ecru,
                                                      &eggplant,
                                                      &eggshell,
                                                      &emerald,
                                                      &fawn,
                                                      &fern_green,
                                                      &firebrick,
                                                      &flax,
                                                      &floral_white,
                                                      &forest,
                                                      &forest_green,
                                                      &fuchsia,
                                                      &gainsboro,
                                                      &ghost_white,
                                                      &gold,
                                                      &goldenrod,
                                                      &gray,
                                                      &green,
                                                      &green_yellow,
                                                      &grey,
                                                      &harlequin,
                                                      &hazel,
                                                      &heliotrope,
                                                      &honeydew,
                                                      &hot_pink,
                                                      &hunter_green,
                                                      &iceberg,
                                                      &inchworm,
                                                      &indian_red,
                                                      &indigo,
                                                      &iris,
                                                      &ivory,
                                                      &jade,
                                                      &jasmine,
                                                      &jet,
                                                      &jungle_green,
                                                      &kelly_green,
                                                      &khaki,
                                                      &lapis,
                                                      &lavender,
                                                      &lavender_blush,
                                                      &lawn_green,
                                                      &lemon,
                                                      &lemon_chiffon,
                                                      &lemon_lime,
                                                      &light_blue,
                                                      &light_coral,
                                                      &light_cyan,
                                                      &light_goldenrod_yellow,
                                                      &light_gray,
                                                      &light_green,
                                                      &light_grey,
                                                      &light_pink,
                                                      &light_salmon,
                                                      &light_sea_green,
                                                      &light_sky_blue,
                                                      &light_slate_gray,
                                                      &light_slate_grey,
                                                      &light_steel_blue,
                                                      &light_yellow,
                                                      &lime,
                                                      &lime_green,
                                                      &linen,
                                                      &magenta,
                                                      &magnolia,
                                                      &mahogany,
                                                      &malachite,
                                                      &mango,
                                                      &maroon,
                                                      &mauve,
                                                      &medium_aquamarine,
                                                      &medium_blue,
                                                      &medium_forest_green,
                                                      &medium_orchid,
                                                      &medium_purple,
                                                      &medium_sea_green,
                                                      &medium_slate_blue,
                                                      &medium_spring_green,
                                                      &medium_turquoise,
                                                      &medium_violet_red,
                                                      &melon,
                                                      &midnight_blue,
                                                      &midnight_green,
                                                      &mint,
                                                      &mint_cream,
                                                      &misty_rose,
                                                      &moccasin,
                                                      &moss_green,
                                                      &mulberry,
                                                      &mustard,
                                                      &navajo_white,
                                                      &navy,
                                                      &navy_blue,
                                                      &neon_green,
                                                      &ocean_blue,
                                                      &ochre,
                                                      &old_gold,
                                                      &old_lace,
                                                      &old_rose,
                                                      &olive,
                                                      &olive_drab,
                                                      &olivine,
                                                      &onyx,
                                                      &orange,
                                                      &orange_peel,
                                                      &orange_red,
                                                      &orchid,
                                                      &pale_goldenrod,
                                                      &pale_green,
                                                      &pale_turquoise,
                                                      &pale_violet_red,
                                                      &papaya_whip,
                                                      &peach,
                                                      &peach_puff,
                                                      &pear,
                                                      &periwinkle,
                                                      &persimmon,
                                                      &peru,
                                                      &pine_green,
                                                      &pink,
                                                      &pistachio,
                                                      &platinum,
                                                      &plum,
                                                      &powder_blue,
                                                      &prussian_blue,
                                                      &puce,
                                                      &purple,
                                                      &rebecca_purple,
                                                      &red,
                                                      &rose,
                                                      &rosy_brown,
                                                      &royal_blue,
                                                      &ruby,
                                                      &rust,
                                                      &saddle_brown,
                                                      &saffron,
                                                      &salmon,
                                                      &sand,
                                                      &sandy_brown,
                                                      &sapphire,
                                                      &scarlet,
                                                      &sea_foam,
                                                      &sea_green,
                                                      &seashell,
                                                      &sepia,
                                                      &shamrock,
                                                      &sienna,
                                                      &silver,
                                                      &sky_blue,
                                                      &sky_magenta,
                                                      &slate,
                                                      &slate_blue,
                                                      &slate_gray,
                                                      &slate_grey,
                                                      &smalt,
                                                      &snow,
                                                      &spring_green,
                                                      &spruce,
                                                      &steel_blue,
                                                      &steel_gray,
                                                      &straw,
                                                      &sunset_orange,
                                                      &tan,
                                                      &tangerine,
                                                      &taupe,
                                                      &teal,
                                                      &thistle,
                                                      &tomato,
                                                      &turquoise,
                                                      &violet,
                                                      &wheat,
                                                      &white,
                                                      &white_smoke,
                                                      &wine,
                                                      &yellow,
                                                      &yellow_green,
                                                      &zaffre};

// Entry i is the colour for named_colour_refs[i]. Each entry is built from red, green and blue
// components in the range 0 to 255 by gdi::rgb. The index comments on each line are not checked by
// the compiler, so they must be kept in step with the lists by hand. Several names share a value:
// aqua (5) and cyan (51) are both rgb(0, 255, 255), fuchsia (90) and magenta (142) are both
// rgb(255, 0, 255), and every gray/grey pair matches. Because of this, a lookup from an RGB value
// back to a name can match more than one entry.
const std::array<gdi::COLORREF, 256> NAMED_COLOUR_RGB = {
    gdi::rgb(240, 248, 255),  // 0 alice_blue
    gdi::rgb(255, 191, 0),    // 1 amber
    gdi::rgb(153, 102, 204),  // 2 amethyst
    gdi::rgb(250, 235, 215),  // 3 antique_white
    gdi::rgb(251, 206, 177),  // 4 apricot
    gdi::rgb(0, 255, 255),    // 5 aqua
    gdi::rgb(127, 255, 212),  // 6 aquamarine
    gdi::rgb(75, 83, 32),     // 7 army_green
    gdi::rgb(178, 190, 181),  // 8 ash_gray
    gdi::rgb(240, 255, 255),  // 9 azure
    gdi::rgb(245, 245, 220),  // 10 beige
    gdi::rgb(255, 228, 196),  // 11 bisque
    gdi::rgb(0, 0, 0),        // 12 black
    gdi::rgb(255, 235, 205),  // 13 blanched_almond
    gdi::rgb(250, 240, 190),  // 14 blond
    gdi::rgb(0, 0, 255),      // 15 blue
    gdi::rgb(102, 153, 204),  // 16 blue_gray
    gdi::rgb(138, 43, 226),   // 17 blue_violet
    gdi::rgb(222, 93, 131),   // 18 blush
    gdi::rgb(0, 149, 182),    // 19 bondi_blue
    gdi::rgb(181, 166, 66),   // 20 brass
    gdi::rgb(102, 255, 0),    // 21 bright_green
    gdi::rgb(205, 127, 50),   // 22 bronze
    gdi::rgb(165, 42, 42),    // 23 brown
    gdi::rgb(240, 220, 130),  // 24 buff
    gdi::rgb(128, 0, 32),     // 25 burgundy
    gdi::rgb(222, 184, 135),  // 26 burly_wood
    gdi::rgb(204, 85, 0),     // 27 burnt_orange
    gdi::rgb(233, 116, 81),   // 28 burnt_sienna
    gdi::rgb(138, 51, 36),    // 29 burnt_umber
    gdi::rgb(112, 41, 99),    // 30 byzantium
    gdi::rgb(95, 158, 160),   // 31 cadet_blue
    gdi::rgb(193, 154, 107),  // 32 camel
    gdi::rgb(255, 255, 153),  // 33 canary
    gdi::rgb(196, 30, 58),    // 34 cardinal
    gdi::rgb(150, 0, 24),     // 35 carmine
    gdi::rgb(255, 166, 201),  // 36 carnation
    gdi::rgb(172, 225, 175),  // 37 celadon
    gdi::rgb(222, 49, 99),    // 38 cerise
    gdi::rgb(0, 123, 167),    // 39 cerulean
    gdi::rgb(247, 231, 206),  // 40 champagne
    gdi::rgb(54, 69, 79),     // 41 charcoal
    gdi::rgb(127, 255, 0),    // 42 chartreuse
    gdi::rgb(222, 49, 99),    // 43 cherry
    gdi::rgb(149, 69, 53),    // 44 chestnut
    gdi::rgb(210, 105, 30),   // 45 chocolate
    gdi::rgb(227, 66, 52),    // 46 cinnabar
    gdi::rgb(255, 127, 80),   // 47 coral
    gdi::rgb(100, 149, 237),  // 48 cornflower_blue
    gdi::rgb(255, 248, 220),  // 49 cornsilk
    gdi::rgb(220, 20, 60),    // 50 crimson
    gdi::rgb(0, 255, 255),    // 51 cyan
    gdi::rgb(0, 0, 139),      // 52 dark_blue
    gdi::rgb(101, 67, 33),    // 53 dark_brown
    gdi::rgb(0, 139, 139),    // 54 dark_cyan
    gdi::rgb(184, 134, 11),   // 55 dark_goldenrod
    gdi::rgb(169, 169, 169),  // 56 dark_gray
    gdi::rgb(0, 100, 0),      // 57 dark_green
    gdi::rgb(169, 169, 169),  // 58 dark_grey
    gdi::rgb(189, 183, 107),  // 59 dark_khaki
    gdi::rgb(139, 0, 139),    // 60 dark_magenta
    gdi::rgb(85, 107, 47),    // 61 dark_olive_green
    gdi::rgb(255, 140, 0),    // 62 dark_orange
    gdi::rgb(153, 50, 204),   // 63 dark_orchid
    gdi::rgb(139, 0, 0),      // 64 dark_red
    gdi::rgb(233, 150, 122),  // 65 dark_salmon
    gdi::rgb(143, 188, 143),  // 66 dark_sea_green
    gdi::rgb(72, 61, 139),    // 67 dark_slate_blue
    gdi::rgb(47, 79, 79),     // 68 dark_slate_gray
    gdi::rgb(47, 79, 79),     // 69 dark_slate_grey
    gdi::rgb(0, 206, 209),    // 70 dark_turquoise
    gdi::rgb(148, 0, 211),    // 71 dark_violet
    gdi::rgb(255, 20, 147),   // 72 deep_pink
    gdi::rgb(0, 191, 255),    // 73 deep_sky_blue
    gdi::rgb(21, 96, 189),    // 74 denim
    gdi::rgb(237, 201, 175),  // 75 desert_sand
    gdi::rgb(105, 105, 105),  // 76 dim_gray
    gdi::rgb(105, 105, 105),  // 77 dim_grey
    gdi::rgb(30, 144, 255),   // 78 dodger_blue
    gdi::rgb(194, 178, 128),  // 79 ecru
    gdi::rgb(97, 64, 81),     // 80 eggplant
    gdi::rgb(240, 234, 214),  // 81 eggshell
    gdi::rgb(80, 200, 120),   // 82 emerald
    gdi::rgb(229, 170, 112),  // 83 fawn
    gdi::rgb(79, 121, 66),    // 84 fern_green
    gdi::rgb(178, 34, 34),    // 85 firebrick
    gdi::rgb(238, 220, 130),  // 86 flax
    gdi::rgb(255, 250, 240),  // 87 floral_white
    gdi::rgb(34, 139, 34),    // 88 forest
    gdi::rgb(34, 139, 34),    // 89 forest_green
    gdi::rgb(255, 0, 255),    // 90 fuchsia
    gdi::rgb(220, 220, 220),  // 91 gainsboro
    gdi::rgb(248, 248, 255),  // 92 ghost_white
    gdi::rgb(255, 215, 0),    // 93 gold
    gdi::rgb(218, 165, 32),   // 94 goldenrod
    gdi::rgb(128, 128, 128),  // 95 gray
    gdi::rgb(0, 128, 0),      // 96 green
    gdi::rgb(173, 255, 47),   // 97 green_yellow
    gdi::rgb(128, 128, 128),  // 98 grey
    gdi::rgb(63, 255, 0),     // 99 harlequin
    gdi::rgb(142, 118, 24),   // 100 hazel
    gdi::rgb(223, 115, 255),  // 101 heliotrope
    gdi::rgb(240, 255, 240),  // 102 honeydew
    gdi::rgb(255, 105, 180),  // 103 hot_pink
    gdi::rgb(53, 94, 59),     // 104 hunter_green
    gdi::rgb(113, 166, 210),  // 105 iceberg
    gdi::rgb(178, 236, 93),   // 106 inchworm
    gdi::rgb(205, 92, 92),    // 107 indian_red
    gdi::rgb(75, 0, 130),     // 108 indigo
    gdi::rgb(90, 79, 207),    // 109 iris
    gdi::rgb(255, 255, 240),  // 110 ivory
    gdi::rgb(0, 168, 107),    // 111 jade
    gdi::rgb(248, 222, 126),  // 112 jasmine
    gdi::rgb(52, 52, 52),     // 113 jet
    gdi::rgb(41, 171, 135),   // 114 jungle_green
    gdi::rgb(76, 187, 23),    // 115 kelly_green
    gdi::rgb(240, 230, 140),  // 116 khaki
    gdi::rgb(38, 97, 156),    // 117 lapis
    gdi::rgb(230, 230, 250),  // 118 lavender
    gdi::rgb(255, 240, 245),  // 119 lavender_blush
    gdi::rgb(124, 252, 0),    // 120 lawn_green
    gdi::rgb(255, 247, 0),    // 121 lemon
    gdi::rgb(255, 250, 205),  // 122 lemon_chiffon
    gdi::rgb(227, 255, 0),    // 123 lemon_lime
    gdi::rgb(173, 216, 230),  // 124 light_blue
    gdi::rgb(240, 128, 128),  // 125 light_coral
    gdi::rgb(224, 255, 255),  // 126 light_cyan
    gdi::rgb(250, 250, 210),  // 127 light_goldenrod_yellow
    gdi::rgb(211, 211, 211),  // 128 light_gray
    gdi::rgb(144, 238, 144),  // 129 light_green
    gdi::rgb(211, 211, 211),  // 130 light_grey
    gdi::rgb(255, 182, 193),  // 131 light_pink
    gdi::rgb(255, 160, 122),  // 132 light_salmon
    gdi::rgb(32, 178, 170),   // 133 light_sea_green
    gdi::rgb(135, 206, 250),  // 134 light_sky_blue
    gdi::rgb(119, 136, 153),  // 135 light_slate_gray
    gdi::rgb(119, 136, 153),  // 136 light_slate_grey
    gdi::rgb(176, 196, 222),  // 137 light_steel_blue
    gdi::rgb(255, 255, 224),  // 138 light_yellow
    gdi::rgb(0, 255, 0),      // 139 lime
    gdi::rgb(50, 205, 50),    // 140 lime_green
    gdi::rgb(250, 240, 230),  // 141 linen
    gdi::rgb(255, 0, 255),    // 142 magenta
    gdi::rgb(248, 244, 255),  // 143 magnolia
    gdi::rgb(192, 64, 0),     // 144 mahogany
    gdi::rgb(11, 218, 81),    // 145 malachite
    gdi::rgb(253, 190, 2),    // 146 mango
    gdi::rgb(128, 0, 0),      // 147 maroon
    gdi::rgb(224, 176, 255),  // 148 mauve
    gdi::rgb(102, 205, 170),  // 149 medium_aquamarine
    gdi::rgb(0, 0, 205),      // 150 medium_blue
    gdi::rgb(50, 129, 75),    // 151 medium_forest_green
    gdi::rgb(186, 85, 211),   // 152 medium_orchid
    gdi::rgb(147, 112, 219),  // 153 medium_purple
    gdi::rgb(60, 179, 113),   // 154 medium_sea_green
    gdi::rgb(123, 104, 238),  // 155 medium_slate_blue
    gdi::rgb(0, 250, 154),    // 156 medium_spring_green
    gdi::rgb(72, 209, 204),   // 157 medium_turquoise
    gdi::rgb(199, 21, 133),   // 158 medium_violet_red
    gdi::rgb(253, 188, 180),  // 159 melon
    gdi::rgb(25, 25, 112),    // 160 midnight_blue
    gdi::rgb(0, 73, 83),      // 161 midnight_green
    gdi::rgb(62, 180, 137),   // 162 mint
    gdi::rgb(245, 255, 250),  // 163 mint_cream
    gdi::rgb(255, 228, 225),  // 164 misty_rose
    gdi::rgb(255, 228, 181),  // 165 moccasin
    gdi::rgb(138, 154, 91),   // 166 moss_green
    gdi::rgb(197, 75, 140),   // 167 mulberry
    gdi::rgb(255, 219, 88),   // 168 mustard
    gdi::rgb(255, 222, 173),  // 169 navajo_white
    gdi::rgb(0, 0, 128),      // 170 navy
    gdi::rgb(0, 0, 128),      // 171 navy_blue
    gdi::rgb(57, 255, 20),    // 172 neon_green
    gdi::rgb(79, 66, 181),    // 173 ocean_blue
    gdi::rgb(204, 119, 34),   // 174 ochre
    gdi::rgb(207, 181, 59),   // 175 old_gold
    gdi::rgb(253, 245, 230),  // 176 old_lace
    gdi::rgb(192, 128, 129),  // 177 old_rose
    gdi::rgb(128, 128, 0),    // 178 olive
    gdi::rgb(107, 142, 35),   // 179 olive_drab
    gdi::rgb(154, 185, 115),  // 180 olivine
    gdi::rgb(53, 56, 57),     // 181 onyx
    gdi::rgb(255, 165, 0),    // 182 orange
    gdi::rgb(255, 159, 0),    // 183 orange_peel
    gdi::rgb(255, 69, 0),     // 184 orange_red
    gdi::rgb(218, 112, 214),  // 185 orchid
    gdi::rgb(238, 232, 170),  // 186 pale_goldenrod
    gdi::rgb(152, 251, 152),  // 187 pale_green
    gdi::rgb(175, 238, 238),  // 188 pale_turquoise
    gdi::rgb(219, 112, 147),  // 189 pale_violet_red
    gdi::rgb(255, 239, 213),  // 190 papaya_whip
    gdi::rgb(255, 229, 180),  // 191 peach
    gdi::rgb(255, 218, 185),  // 192 peach_puff
    gdi::rgb(209, 226, 49),   // 193 pear
    gdi::rgb(204, 204, 255),  // 194 periwinkle
    gdi::rgb(236, 88, 0),     // 195 persimmon
    gdi::rgb(205, 133, 63),   // 196 peru
    gdi::rgb(1, 121, 111),    // 197 pine_green
    gdi::rgb(255, 192, 203),  // 198 pink
    gdi::rgb(147, 197, 114),  // 199 pistachio
    gdi::rgb(229, 228, 226),  // 200 platinum
    gdi::rgb(221, 160, 221),  // 201 plum
    gdi::rgb(176, 224, 230),  // 202 powder_blue
    gdi::rgb(0, 49, 83),      // 203 prussian_blue
    gdi::rgb(204, 136, 153),  // 204 puce
    gdi::rgb(128, 0, 128),    // 205 purple
    gdi::rgb(102, 51, 153),   // 206 rebecca_purple
    gdi::rgb(255, 0, 0),      // 207 red
    gdi::rgb(255, 0, 127),    // 208 rose
    gdi::rgb(188, 143, 143),  // 209 rosy_brown
    gdi::rgb(65, 105, 225),   // 210 royal_blue
    gdi::rgb(224, 17, 95),    // 211 ruby
    gdi::rgb(183, 65, 14),    // 212 rust
    gdi::rgb(139, 69, 19),    // 213 saddle_brown
    gdi::rgb(244, 196, 48),   // 214 saffron
    gdi::rgb(250, 128, 114),  // 215 salmon
    gdi::rgb(194, 178, 128),  // 216 sand
    gdi::rgb(244, 164, 96),   // 217 sandy_brown
    gdi::rgb(15, 82, 186),    // 218 sapphire
    gdi::rgb(255, 36, 0),     // 219 scarlet
    gdi::rgb(159, 226, 191),  // 220 sea_foam
    gdi::rgb(46, 139, 87),    // 221 sea_green
    gdi::rgb(255, 245, 238),  // 222 seashell
    gdi::rgb(112, 66, 20),    // 223 sepia
    gdi::rgb(69, 206, 162),   // 224 shamrock
    gdi::rgb(160, 82, 45),    // 225 sienna
    gdi::rgb(192, 192, 192),  // 226 silver
    gdi::rgb(135, 206, 235),  // 227 sky_blue
    gdi::rgb(207, 113, 175),  // 228 sky_magenta
    gdi::rgb(112, 128, 144),  // 229 slate
    gdi::rgb(106, 90, 205),   // 230 slate_blue
    gdi::rgb(112, 128, 144),  // 231 slate_gray
    gdi::rgb(112, 128, 144),  // 232 slate_grey
    gdi::rgb(0, 51, 153),     // 233 smalt
    gdi::rgb(255, 250, 250),  // 234 snow
    gdi::rgb(0, 255, 127),    // 235 spring_green
    gdi::rgb(44, 82, 52),     // 236 spruce
    gdi::rgb(70, 130, 180),   // 237 steel_blue
    gdi::rgb(67, 70, 75),     // 238 steel_gray
    gdi::rgb(228, 217, 111),  // 239 straw
    gdi::rgb(253, 94, 83),    // 240 sunset_orange
    gdi::rgb(210, 180, 140),  // 241 tan
    gdi::rgb(242, 133, 0),    // 242 tangerine
    gdi::rgb(72, 60, 50),     // 243 taupe
    gdi::rgb(0, 128, 128),    // 244 teal
    gdi::rgb(216, 191, 216),  // 245 thistle
    gdi::rgb(255, 99, 71),    // 246 tomato
    gdi::rgb(64, 224, 208),   // 247 turquoise
    gdi::rgb(238, 130, 238),  // 248 violet
    gdi::rgb(245, 222, 179),  // 249 wheat
    gdi::rgb(255, 255, 255),  // 250 white
    gdi::rgb(245, 245, 245),  // 251 white_smoke
    gdi::rgb(114, 47, 55),    // 252 wine
    gdi::rgb(255, 255, 0),    // 253 yellow
    gdi::rgb(154, 205, 50),   // 254 yellow_green
    gdi::rgb(0, 20, 168),     // 255 zaffre
};

}  // namespace pixaro
