"""The layers of the older toolkit's layered pages and of the reward notice, each a full-canvas
picture in canvas units: the pause panel, the settings page and its square variant, and the
reward notice popup."""
import math

from PIL import ImageChops

import ui_icons
import ui_popups
import widgets as W
from vector import Circle, Poly, RRect, shape

PAUSE_CANVAS = (512, 768)
SETTINGS_CANVAS = (512, 768)
SQUARE_SETTINGS_CANVAS = (512, 512)
REWARD_CANVAS = (1000, 1000)

# Pause panel: a large resume button on top, two switch rows, the quit button, four slots.
PAUSE_ROWS = {"Sound": 268, "Music": 382}
ROW_BOX = (48, 464)          # left and right of a switch row
ROW_HEIGHT = 92
TRACK = (128, 56)            # slider track width and height


def slider(art, cx, cy, on):
    """A switch: a rounded track with a white knob, green with the knob right when on."""
    tw, th = TRACK
    track = shape(RRect(cx - tw / 2, cy - th / 2, cx + tw / 2, cy + th / 2, th / 2))
    art.sticker(track, "green" if on else "grey", outline=W.OUTLINE_W, lip=0, gloss=0.2)
    r = th / 2 - 6
    kx = cx + (tw / 2 - th / 2) * (1 if on else -1)
    art.sticker(shape(Circle(kx, cy, r)), "white", outline=W.OUTLINE_W - 1, lip=3, gloss=0.4,
                shadow=(2, 2, 0.25))


def row_plate(art, top, colour="cream"):
    W.plate(art, (ROW_BOX[0], top, ROW_BOX[1], top + ROW_HEIGHT), colour, radius=30, lip=8,
            gloss=0.15)


def row_label(art, top, icon, text):
    cy = top + ROW_HEIGHT / 2 - 3
    shp = icon().fitted(ui_icons.UNITS, ROW_BOX[0] + 52, cy, 80)
    art.sticker(shp, "white", outline=W.OUTLINE_W - 1, lip=2, gloss=0)
    W.label(art, text, 38, ROW_BOX[0] + 104 + W.text_width(text, 38) / 2, cy)


def track_centre(top):
    return ROW_BOX[1] - 30 - TRACK[0] / 2, top + ROW_HEIGHT / 2 - 3


def pause_switch(art, text, icon):
    top = PAUSE_ROWS[text]
    row_plate(art, top, "indigo")
    slider(art, *track_centre(top), on=False)
    if icon:
        row_label(art, top, icon, text)


def resume_button(art):
    box = (56, 24, 456, 236)
    W.plate(art, box, "green", radius=48, lip=14, gloss=0.3)
    shp = ui_icons.play().fitted(ui_icons.UNITS, 256, 108, 150)
    art.sticker(shp, "white", outline=W.OUTLINE_W, lip=4, gloss=0)
    W.label(art, "Resume", 46, 256, 196)


def quit_button(art):
    box = (136, 500, 376, 584)
    W.plate(art, box, "red", radius=30, lip=10, gloss=0.3)
    shp = ui_icons.home().fitted(ui_icons.UNITS, 190, 539, 70)
    art.sticker(shp, "white", outline=W.OUTLINE_W - 1, lip=2, gloss=0)
    W.label(art, "Quit", 38, 282, 539)


def promo_slot(art, index):
    x0 = 40 + index * 112
    W.plate(art, (x0, 624, x0 + 96, 720), ("sky", "blue", "purple", "orange")[index], radius=24)


def pause_layers():
    layers = [(f"10{i + 1}_CrossPromo", (lambda i: lambda a: promo_slot(a, i))(i)) for i in range(4)]
    layers += [
        ("105_QuitButton", quit_button),
        ("106_ResumeButton", resume_button),
        ("107_SoundOff", lambda a: pause_switch(a, "Sound", None)),
        ("107_sound off", lambda a: row_label(a, PAUSE_ROWS["Sound"], ui_icons.speaker, "Sound")),
        ("108_SoundOn", lambda a: slider(a, *track_centre(PAUSE_ROWS["Sound"]), on=True)),
        ("109_MusicOff", lambda a: pause_switch(a, "Music", ui_icons.note)),
        ("110_MusicOn", lambda a: slider(a, *track_centre(PAUSE_ROWS["Music"]), on=True)),
    ]
    return layers


# Settings page: the panel takes the left part of the canvas; the page lays its star button to
# the right of the panel, in the room left free there (a button of h / 7 must fit on a phone).
SETTINGS_PANEL = (8, 56, 240, 740)
PANEL_CX = (SETTINGS_PANEL[0] + SETTINGS_PANEL[2]) / 2
SETTINGS_ROWS = {"Sound": 214, "Music": 392, "Parent gate": 570}
RIBBON_W = 148


def settings_label(art, text):
    W.label(art, text, W.fit_size(text, 40, 196), PANEL_CX, SETTINGS_ROWS[text])


def settings_slider(art, text, on):
    slider(art, PANEL_CX, SETTINGS_ROWS[text] + 74, on)


def settings_title(art):
    W.label(art, "Settings", W.fit_size("Settings", 34, RIBBON_W - 24), PANEL_CX, 58)


def settings_layers():
    gate_y = SETTINGS_ROWS["Parent gate"] + 76
    return [
        ("101_PopupBackground", lambda a: W.panel(a, SETTINGS_PANEL, "sky")),
        ("102_HeadlineFlag", lambda a: W.ribbon(a, PANEL_CX, 62, RIBBON_W, 64, None, "orange")),
        ("103_SettingsText", settings_title),
        ("104_SoundsText", lambda a: settings_label(a, "Sound")),
        ("105_SoundsSliderOff", lambda a: settings_slider(a, "Sound", False)),
        ("106_SoundsSliderOn", lambda a: settings_slider(a, "Sound", True)),
        ("107_MusicText", lambda a: settings_label(a, "Music")),
        ("108_MusicSliderOff", lambda a: settings_slider(a, "Music", False)),
        ("109_MusicSliderOn", lambda a: settings_slider(a, "Music", True)),
        ("110_ParentGateText", lambda a: settings_label(a, "Parent gate")),
        ("111_ParentGateCheckbox", lambda a: W.check_box(a, PANEL_CX, gate_y, 64)),
        ("112_ParentGateTick", lambda a: W.tick(a, PANEL_CX, gate_y, 70)),
    ]


def square_settings_layers():
    """The 512 x 512 variant: the settings popup's wide buttons, one tick image for all three."""
    shift = -0.5  # the popup's own canvas is one unit wider
    return [
        ("Popup", lambda a: W.panel(a, (26 + shift, 52, 487 + shift, 468), "sky")),
        ("Headline", lambda a: W.ribbon(a, 256, 60, 220, 64, "Settings", "blue", 34)),
        ("CloseButton", lambda a: W.close_button(a, 455, 80)),
        ("MusicButton", lambda a: ui_popups.settings_button(a, "Music")),
        ("MusicTick", lambda a: ui_popups.settings_tick(a, "Music")),
        ("ParentGateButton", lambda a: ui_popups.settings_button(a, "Parent Gate")),
        ("ParentGateTick", lambda a: ui_popups.settings_tick(a, "Parent Gate")),
        ("SoundButton", lambda a: ui_popups.settings_button(a, "Sound")),
        ("SoundTick", lambda a: ui_popups.settings_tick(a, "Sound")),
    ]


# Reward notice.
REWARD_PANEL = (90, 150, 910, 900)


def shine(art):
    """Soft golden rays behind the notice."""
    cx, cy = 500, 470
    rays = []
    for i in range(16):
        a = math.radians(i * 22.5)
        da = math.radians(6)
        r = 400
        rays.append(Poly([(cx, cy), (cx + r * math.cos(a - da), cy + r * math.sin(a - da)),
                          (cx + r * math.cos(a + da), cy + r * math.sin(a + da))]))
    x0, y0, x1, y1 = REWARD_PANEL
    inside = art.mask(shape(RRect(x0 + 14, y0 + 14, x1 - 14, y1 - 14, 56)))
    art.paint(ImageChops.multiply(art.mask(shape(*rays)), inside), (255, 236, 140), 0.4)
    art.paint(art.mask(shape(Circle(cx, cy, 210))), (255, 246, 200), 0.5)


def notice_text(art):
    W.star(art, 500, 380, 130)
    for x, y, r in ((330, 300, 44), (672, 300, 44)):
        W.star(art, x, y, r, colour="gold")
    W.label(art, "Well done!", 96, 500, 590, "yellow", outline=W.OUTLINE_W + 3)
    W.label(art, "You got a reward", 58, 500, 690, outline=W.OUTLINE_W + 1)


def ok_button(art):
    W.plate(art, (350, 770, 650, 880), "green", radius=40, lip=12, gloss=0.3)
    W.label(art, "OK", 62, 500, 822)


def reward_layers():
    return [
        ("Popup", lambda a: W.panel(a, REWARD_PANEL, "purple", radius=70)),
        ("Shine", shine),
        ("Text", notice_text),
        ("OkButton", ok_button),
        ("CloseButton", lambda a: W.close_button(a, 856, 206, 52)),
    ]


# Module path of each layout (under resources/) and its canvas.
PAGES = {
    "tamsel/components/pause/pause_panel": (PAUSE_CANVAS, pause_layers),
    "tamsel/components/settings/app_settings_popup": (SETTINGS_CANVAS, settings_layers),
    "tamsel/components/settings/app_settings_popup_1": (SQUARE_SETTINGS_CANVAS, square_settings_layers),
    "tamsel/popups/PuzzlePopupReward/puzzle_reward": (REWARD_CANVAS, reward_layers),
}
