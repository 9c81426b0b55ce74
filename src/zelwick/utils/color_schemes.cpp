/*
 * Holds the built-in colour tables as literals and registers them in the scheme map that the
 * pickers share. The picker's constructor runs the registration, so the built-in names are stored
 * before the new picker is asked for one. Each numbered family becomes a scheme of its own, and
 * the same tables are joined into one long list for the random colours. That joined list is then
 * patched by position, so the length and order of the families matter beyond their own schemes.
 */
#include "zelwick/utils/qel_colorpicker.h"

namespace zelwick::utils {
namespace {

// The fourteen families of the colour panel; within a twenty-colour family each row of five
// runs from pale to strong and the rows from light to dark.
std::vector<ColorValue> family(int k) {
  // The families differ in length: 35 entries in 2, 10 in 3 and 20 in each of the others, 285
  // together. In the joined list family 1 takes positions 1 to 20, family 2 takes 21 to 55, family
  // 3 takes 56 to 65, and twenty each follow from 66 on. Adding or removing an entry shifts every
  // later position, and the patches in allColors count on these.
  switch (k) {
    case 1:
      return Common::CreateColorArray(0xF5F2E2, 0xF0D3A4, 0xD0BFB1, 0x8D837E, 0xB36760, 0xE5DAC8,
                                      0xCD9F65, 0x998477, 0x64585D, 0x8D4045, 0xCDC1AF, 0xA1774C,
                                      0x755F55, 0x494148, 0x6C2933, 0xA19587, 0x7E5431, 0x5B453E,
                                      0x332E34, 0x521A26);
    case 2:
      // Thirty-five entries that read as five runs of seven, each going from pale to dark. The
      // table holds no row length: the picker's column count decides where rows break, so seven
      // columns keep the runs whole.
      return Common::CreateColorArray(
          0xFFF4F1, 0xFFE7DE, 0xFFE0CE, 0xF0DBC1, 0xE0B7A8, 0xCBA188, 0xB98762, 0xFFE7E5, 0xF5E1D7,
          0xF2DDD2, 0xE3CEC6, 0xD9BFBA, 0xC8A7A0, 0x9F6945, 0xFDDDD9, 0xFFD9D8, 0xF0D7CA, 0xCFBFBD,
          0xA78782, 0x8F7269, 0x86522F, 0xFFDBBF, 0xECD0CF, 0xD9C1B6, 0xD5B9B4, 0xBE938B, 0xA47A6E,
          0x6F5149, 0xE9D6B9, 0xDDC6B9, 0xDEB798, 0xBB9B93, 0xAF8577, 0x6B5741, 0x663E3B);
    case 3:
      // Ten pure greys with equal channels, from white down to 0x202020, in two runs of five.
      return Common::CreateColorArray(0xFFFFFF, 0xEBEBEB, 0xD0D0D0, 0xB9B9B9, 0x9E9E9E, 0x878787,
                                      0x6F6F6F, 0x585858, 0x3D3D3D, 0x202020);
    case 4:
      return Common::CreateColorArray(0xFFFFEE, 0xFFFDC8, 0xFFFBA1, 0xFFF755, 0xFEF200, 0xC8C8B5,
                                      0xC2C093, 0xCBC780, 0xC5BE38, 0xC5BB00, 0x909081, 0x93916D,
                                      0x93905D, 0x938E28, 0x968E00, 0x585850, 0x55543E, 0x555334,
                                      0x4F4C16, 0x434000);
    case 5:
      return Common::CreateColorArray(0xFCFFF1, 0xF1FFC5, 0xE0FD88, 0xC6F142, 0xB2E517, 0xC1C5B7,
                                      0xAFB993, 0x9FB06B, 0x92B331, 0x8DB610, 0x96998C, 0x7D8467,
                                      0x7A8752, 0x6C8423, 0x5D780D, 0x61645A, 0x4D523E, 0x444C2D,
                                      0x435215, 0x283404);
    case 6:
      return Common::CreateColorArray(0xEBFFEF, 0xB8F7C5, 0x90F1A3, 0x57F475, 0x1DE544, 0xBDD0C1,
                                      0x8CBC96, 0x70BF7F, 0x46C55E, 0x16B335, 0x8B9B8F, 0x709677,
                                      0x569362, 0x369347, 0x108126, 0x646F66, 0x4B6651, 0x375E3E,
                                      0x22612E, 0x094F16);
    case 7:
      return Common::CreateColorArray(0xDCFFFB, 0xA1FFF4, 0x6DFAE8, 0x36EED7, 0x14DFC6, 0xB6D0CD,
                                      0x7CC8BF, 0x57C8B9, 0x2BBFAC, 0x11AD9A, 0x869B99, 0x5E968F,
                                      0x3D9085, 0x229687, 0x0B8172, 0x53615F, 0x395B57, 0x265B54,
                                      0x165B52, 0x04463E);
    case 8:
      return Common::CreateColorArray(0xE2EFF3, 0xC0E8F3, 0x86D9F0, 0x4BCBED, 0x14B9E4, 0xB2BFC4,
                                      0x94B7C1, 0x66ABBE, 0x359FBB, 0x10759B, 0x828E92, 0x6A878F,
                                      0x4C8392, 0x27778C, 0x115D75, 0x454C4E, 0x415257, 0x2A4851,
                                      0x123F4B, 0x10333D);
    case 9:
      return Common::CreateColorArray(0xE0E0F9, 0xB7B6FC, 0x8783F9, 0x4843EC, 0x231CD6, 0xA6A8C7,
                                      0x8686C7, 0x6A69D1, 0x3735C4, 0x130EB6, 0x8B8EA8, 0x5E6296,
                                      0x5052A3, 0x242496, 0x12117E, 0x4C526B, 0x323559, 0x272A5F,
                                      0x12125C, 0x111165);
    case 10:
      return Common::CreateColorArray(0xECE0F9, 0xDCB6FC, 0xC683F9, 0xA243EC, 0x861CD6, 0xB5A6C7,
                                      0xA886C7, 0xA269D1, 0x8335C4, 0x6C0EB6, 0x968BA8, 0x775E96,
                                      0x7950A3, 0x612496, 0x47067C, 0x564C6B, 0x423259, 0x41275F,
                                      0x39125C, 0x310A56);
    case 11:
      return Common::CreateColorArray(0xFDE8F5, 0xF1ABD8, 0xEE73C1, 0xEB3EAC, 0xE21297, 0xBCA8B5,
                                      0xC28AAE, 0xBC5897, 0xBC3189, 0xAD0F74, 0x8D7E87, 0x966785,
                                      0x8D4271, 0x872262, 0x7E0D55, 0x5E555B, 0x644358, 0x612C4D,
                                      0x581740, 0x43092E);
    case 12:
      return Common::CreateColorArray(0xFCE7E8, 0xF0AAB2, 0xED727F, 0xEA3D51, 0xE1112A, 0xBBA7A9,
                                      0xC1898F, 0xBB5762, 0xBB303F, 0xAC0E20, 0x8C7D7D, 0x95666B,
                                      0x8C4148, 0x86212C, 0x7D0C19, 0x5D5454, 0x634245, 0x602B30,
                                      0x57161D, 0x42080E);
    case 13:
      return Common::CreateColorArray(0xFFEAE4, 0xEDBBAE, 0xED9982, 0xEA6C48, 0xE14013, 0xBEACA8,
                                      0xBE958B, 0xBB7B69, 0xBB5539, 0xAC2F0C, 0x897A77, 0x8F716A,
                                      0x865649, 0x8F402B, 0x77230A, 0x4E4745, 0x604C47, 0x57362E,
                                      0x4E2116, 0x360E03);
    case 14:
      return Common::CreateColorArray(0xFFF4E7, 0xFFE5C1, 0xFFD292, 0xF9BC60, 0xF29E22, 0xDED8CF,
                                      0xD8C5A9, 0xCFA972, 0xD29539, 0xCC800D, 0xA09688, 0x9A8768,
                                      0xA0783C, 0x956A26, 0x8F5400, 0x635A4D, 0x655339, 0x655030,
                                      0x654716, 0x512E00);
  }
  // Reached only for a number outside 1 to 14, which yields an empty list; both loops below stay
  // inside that range.
  return {};
}

// The random colours: the families joined in order, except at six places (counted from 1):
// four colours of their own and entries 3 and 4 of "Color13" swapped.
std::vector<ColorValue> allColors() {
  std::vector<ColorValue> all;
  for (int k = 1; k <= 14; ++k) {
    // The family is copied into the joined list, so the patches below leave the single schemes as
    // they are.
    auto f = family(k);
    all.insert(all.end(), f.begin(), f.end());
  }
  // Position 125 is the last entry of family 6 (106 to 125), so 0x185223 stands in for 0x094F16
  // here. The index is written as position minus 1 because the vector counts from 0.
  all[125 - 1] = 0x185223;
  // Family 7 starts at 126, which makes 140 its fifteenth entry (0x0B8172) and 145 its twentieth
  // (0x04463E).
  all[140 - 1] = 0x199081;
  all[145 - 1] = 0x115343;
  // Family 9 starts at 166, so this is its fifteenth entry, 0x12117E in the table.
  all[180 - 1] = 0x100F78;
  // Family 13 starts at 246, so 248 and 249 are its third and fourth entries; writing both values
  // outright makes the swap without a temporary.
  all[248 - 1] = 0xEA6C48;
  all[249 - 1] = 0xED9982;
  return all;
}

}  // namespace

// Every construction writes the fifteen built-in schemes anew; other names stay.
void QelColorpicker::CreateDefaultSchemes() {
  for (int k = 1; k <= 14; ++k) AddColorScheme("Color" + std::to_string(k), family(k));
  AddColorScheme("AllColors", allColors());
}

}  // namespace zelwick::utils
