"""The slots of Character and Background: their stacking order, variants and pages."""

import doll_body as B
import doll_hair as H
import doll_wear as R
import doll_scene as S
from svgkit import recolor

# The start look: the colors each tintable layer is drawn in (a tint multiplies them). Every
# channel stays at 200 or above, so a swatch on the layer still reads close to its own color.
# A slot maps to one color, or to {variant: color} where the variants are different things.
SKIN = (255, 228, 212)
HAIR = (255, 232, 198)
PALETTE = {
    "Skincolor": SKIN, "Skincolor2": SKIN, "Nose": SKIN,
    "Mouth2": (255, 206, 216),
    "Eye2": (206, 234, 212), "Eye3": (236, 250, 226),
    "Hairfront1": HAIR, "Hairback1": HAIR, "Hairstrand1": HAIR, "Hairtail1": HAIR,
    "Hairfront2": (255, 246, 232), "Hairback2": (255, 222, 204), "Hairstrand2": (255, 214, 226),
    "Hairtail2": (255, 210, 224),
    "Torso1": (255, 228, 238), "Torso2": (214, 226, 255),
    "Bottomwear1": (218, 226, 255), "Bottomwear2": (255, 214, 228),
    "Coat1": (236, 228, 255), "Coat2": (255, 246, 230), "Coat3": (255, 246, 230),
    "Shoe1": (255, 212, 224), "Shoe2": (255, 250, 250),
    "Bonusitem1": (255, 210, 224), "Bonusitem2": (236, 240, 255),
    "Bonusitem3": (255, 244, 250), "Bonusitem4": (255, 214, 230),
    "Bonusitem5": (255, 208, 224), "Bonusitem6": (255, 242, 204),
    "Bodyextra1": (222, 216, 240), "Bodyextra2": (250, 228, 236), "Bodyextra2part2": (255, 208, 222),
    "Bodyextra3": (255, 228, 204), "Bodyextra3part2": (255, 248, 238),
    "Effect": (255, 244, 208),
    "Background1": (255, 255, 255),
    "Background2": {1: (218, 242, 214), 2: (255, 240, 226), 3: (255, 242, 212)},
    "Background3": {1: (210, 238, 206), 2: (255, 226, 236), 3: (236, 230, 255), 4: (255, 255, 255),
                    5: (255, 228, 240)},
    "Background4": (255, 230, 238),
}
GRAY = {}   # the variants as drawn, before `PALETTE`: thumbnails tint copies of these


def build():
    """Returns (character order, background order, variants) where variants maps a slot name to
    {variant number: SVG body} and an order lists slot names and stacking markers (None body)."""
    v = {}
    v["Skincolor"] = B.skincolor()
    v["Skincolor2"] = B.skincolor2()
    v["Nose"] = B.nose()
    v["Mouth1"], v["Mouth2"] = B.mouths()
    for n, d in B.extras().items():
        v["Extra%d" % n] = d
    v["Eyebrow"] = B.eyebrows()
    v["Eye1"], v["Eye2"], v["Eye3"] = B.eyes()
    v["Hairfront1"], v["Hairfront2"] = H.hairfront()
    v["Hairback1"], v["Hairback2"] = H.hairback()
    v["Hairstrand1"], v["Hairstrand2"] = H.hairstrand()
    v["Hairtail1"], v["Hairtail2"] = H.hairtail()
    v["Torso1"], v["Torso2"] = R.torso()
    v["Bottomwear1"], v["Bottomwear2"] = R.bottomwear()
    v["Coat1"], v["Coat2"], v["Coat3"] = R.coats()
    v["Shoe1"], v["Shoe2"] = R.shoes()
    v["Bonusitem1"], v["Bonusitem2"] = R.bonus1()
    v["Bonusitem3"], v["Bonusitem4"] = R.gloves()
    v["Bonusitem5"], v["Bonusitem6"] = R.hats()
    v["Bodyextra1"] = R.bodyextra1()
    v["Bodyextra2"], v["Bodyextra2part2"] = R.bodyextra2()
    v["Bodyextra3"], v["Bodyextra3part2"] = R.bodyextra3()
    v["Effect"] = S.effects()
    v["Watermark"] = S.watermark()
    v["Background1"] = S.background1()
    v["Background2"], v["Background2part2"] = S.background2()
    v["Background3"], v["Background3part2"] = S.background3()
    v["Background4"] = S.background4()
    for slot, colors in PALETTE.items():
        GRAY[slot] = dict(v[slot])
        for k, body in v[slot].items():
            c = colors.get(k, (255, 255, 255)) if isinstance(colors, dict) else colors
            v[slot][k] = recolor(body, c)

    # Back to front. The stacking markers hold the other depth of their slot: bottomwear under
    # the top, shoes over the bottomwear, gloves over the coat sleeves, tails over the clothes.
    character = [
        "Effect", "Bodyextra1", "Bodyextra3", "Bodyextra3part2",
        "Hairback1", "Hairback2", "Hairtail1", "Hairtail2",
        "Skincolor", "Shoe1", "Shoe2", "Bottomwear11", "Bottomwear22",
        "Torso1", "Torso2", "Bottomwear1", "Bottomwear2", "Shoe11", "Shoe22",
        "Bonusitem3", "Bonusitem4", "Coat1", "Coat2", "Coat3", "Bonusitem33", "Bonusitem44",
        "Hairtail11", "Hairtail22", "Bonusitem1", "Bonusitem2",
        "Skincolor2", "Nose", "Bodyextra2", "Bodyextra2part2",
        "Eye2", "Eye3", "Eye1", "Eyebrow", "Mouth2", "Mouth1",
        "Extra1", "Extra2", "Extra3", "Extra4", "Extra5", "Extra6", "Extra7",
        "Hairstrand1", "Hairstrand2", "Hairfront1", "Hairfront2",
        "Bonusitem5", "Bonusitem6", "Watermark",
    ]
    background = ["Background1", "Background2", "Background2part2", "Background3",
                  "Background3part2", "Background4"]
    return character, background, v


# Pages per slot: at least the highest variant any button or random pick asks for.
PAGES = {
    "Nose": 5, "Mouth1": 10, "Mouth2": 10, "Eyebrow": 10, "Eye1": 10, "Eye2": 10, "Eye3": 10,
    "Skincolor": 7, "Skincolor2": 7, "Bodyextra1": 6, "Bodyextra2": 6, "Bodyextra2part2": 6,
    "Bodyextra3": 6, "Bodyextra3part2": 6, "Hairfront1": 9, "Hairfront2": 9, "Hairback1": 10,
    "Hairback2": 10, "Hairstrand1": 6, "Hairstrand2": 6, "Hairtail1": 6, "Hairtail2": 6,
    "Torso1": 9, "Torso2": 9, "Bottomwear1": 11, "Bottomwear2": 11, "Coat1": 11, "Coat2": 11,
    "Coat3": 11, "Shoe1": 11, "Shoe2": 11, "Bonusitem1": 6, "Bonusitem2": 6, "Bonusitem3": 6,
    "Bonusitem4": 6, "Bonusitem5": 6, "Bonusitem6": 6, "Effect": 10, "Watermark": 1,
    "Background1": 1, "Background2": 3, "Background2part2": 3, "Background3": 5,
    "Background3part2": 5, "Background4": 5,
}
for _n in range(1, 8):
    PAGES["Extra%d" % _n] = 2

MARKERS = {"Hairtail11", "Hairtail22", "Bottomwear11", "Bottomwear22", "Shoe11", "Shoe22",
           "Bonusitem33", "Bonusitem44"}
