"""The layers of the framework's sheet popups, each a full-canvas picture in canvas units.

Texts that the game lays over a layer at run time (the sum, the key numbers) are left out.
"""
import ui_icons
import widgets as W

GATE_CANVAS = (512, 512)
SETTINGS_CANVAS = (513, 512)
RATE_CANVAS = (512, 512)

GATE_PANEL = (28, 56, 484, 456)
GATE_KEYS = ("1", "10", "2", "3", "4", "5", "6", "7", "8", "9")
KEY_SIZE, KEY_GAP = 70, 12


def key_box(number):
    """Keys 1 to 5 fill the upper row from the left, 6 to 10 the lower row."""
    row, column = divmod(number - 1, 5)
    left = 256 - (5 * KEY_SIZE + 4 * KEY_GAP) / 2
    x0 = left + column * (KEY_SIZE + KEY_GAP)
    y0 = 250 + row * (KEY_SIZE + KEY_GAP)
    return x0, y0, x0 + KEY_SIZE, y0 + KEY_SIZE


def gate_layers():
    """The parental gate's 17 layers, bottom to top, as (name, draw) pairs."""
    layers = [
        ("Popup Shadow", lambda a: W.panel_shadow(a, GATE_PANEL)),
        ("PopupBackground", lambda a: W.panel(a, GATE_PANEL, "cream", shadow=False)),
        ("Lock", lambda a: W.padlock(a, 56, 80, 96)),
        ("Path", lambda a: W.sunken_field(a, (50, 122, 462, 424), "sky", radius=30)),
        ("Headline", lambda a: W.ribbon(a, 256, 62, 224, 62, "For Parents", "orange", 32)),
        ("CloseButton", lambda a: W.close_button(a, 452, 82)),
        ("TextBackground", lambda a: W.plate(a, (134, 140, 378, 224), "indigo", radius=24,
                                             lip=8, gloss=0.18, shadow=W.AROUND)),
    ]
    for name in GATE_KEYS:
        layers.append((name, (lambda box: lambda a: W.plate(a, box, "blue", lip=8, shadow=W.AROUND))(
            key_box(int(name)))))
    return layers


SETTINGS_PANEL = (26, 52, 487, 468)
SETTINGS_ROWS = {"Music": 130, "Sound": 236, "Parent Gate": 342}
SETTINGS_BUTTON = (72, 441, 86)   # left, right, height
BUTTON_COLOURS = {"Music": "purple", "Sound": "orange", "Parent Gate": "green"}
BUTTON_ICONS = {"Music": ui_icons.note, "Sound": ui_icons.speaker, "Parent Gate": ui_icons.lock}


def settings_button(art, text):
    left, right, height = SETTINGS_BUTTON
    top = SETTINGS_ROWS[text]
    W.plate(art, (left, top, right, top + height), BUTTON_COLOURS[text], radius=30, lip=10,
            gloss=0.28)
    cy = top + height / 2 - 3
    icon = BUTTON_ICONS[text]().fitted(ui_icons.UNITS, left + 42, cy, 78)
    art.sticker(icon, "white", outline=W.OUTLINE_W - 1, lip=2, gloss=0)
    size = W.fit_size(text, 30, right - left - 170)
    W.label(art, text, size, (left + 80 + right - 70) / 2, cy)
    W.check_box(art, right - 40, cy)


def settings_tick(art, text):
    left, right, height = SETTINGS_BUTTON
    W.tick(art, right - 40, SETTINGS_ROWS[text] + height / 2 - 3)


def settings_layers():
    return [
        ("01_Popup_", lambda a: W.panel(a, SETTINGS_PANEL, "sky")),
        ("02_MusicButton_", lambda a: settings_button(a, "Music")),
        ("03_MusicTick_", lambda a: settings_tick(a, "Music")),
        ("04_ParentGateButton_", lambda a: settings_button(a, "Parent Gate")),
        ("05_ParentGateTick_", lambda a: settings_tick(a, "Parent Gate")),
        ("06_SoundButton_", lambda a: settings_button(a, "Sound")),
        ("07_SoundTick_", lambda a: settings_tick(a, "Sound")),
        ("09_CloseButton_", lambda a: W.close_button(a, 455, 80)),
        ("08_Headline_", lambda a: W.ribbon(a, 256.5, 60, 220, 64, "Settings", "blue", 34)),
    ]


RATE_PANEL = (28, 62, 484, 478)
LOGO_COLOURS = ("red", "orange", "yellow", "green", "blue", "purple", "pink", "red")


def stars_and_logo(art):
    # Five stars on an arc, the middle one largest; the outer two reach the canvas edges.
    for x, y, r, turn in ((46, 214, 40, -104), (148, 180, 48, -97), (256, 166, 58, -90),
                          (364, 180, 48, -83), (466, 214, 40, -76)):
        W.star(art, x, y, r, turn=turn)
    logo, size = "Pellomar", 70
    width = W.text_width(logo, size)
    x = 256 - width / 2
    for i, letter in enumerate(logo):
        w = W.text_width(letter, size)
        y = 296 + (7 if i % 2 else -5)
        W.label(art, letter, size, x + w / 2, y, LOGO_COLOURS[i], outline=W.OUTLINE_W + 1)
        x += w


def rate_button(art):
    box = (146, 370, 366, 448)
    W.plate(art, box, "green", radius=30, lip=10, gloss=0.3)
    W.label(art, "Rate", 38, 256, 405)


def rate_layers():
    return [
        ("Popup", lambda a: W.panel(a, RATE_PANEL, "cream")),
        ("StarsAndLogo", stars_and_logo),
        ("RateButton", rate_button),
        ("Header", lambda a: W.ribbon(a, 256, 66, 270, 62, "Do you like it?", "blue", 30)),
        ("CloseButton", lambda a: W.close_button(a, 452, 92)),
    ]


# Module path of each layout (under resources/) and its canvas.
POPUPS = {
    "tamsel/popups/ParentGatePopup/parent_gate_popup": (GATE_CANVAS, gate_layers),
    "tamsel/components/parent_gate/parent_gate_popup": (GATE_CANVAS, gate_layers),
    "tamsel/popups/AppSettingsPopup/settings_test": (SETTINGS_CANVAS, settings_layers),
    "tamsel/popups/RatePopup/rate_popup": (RATE_CANVAS, rate_layers),
}


def render_layers(canvas, layers, k=4):
    """Answers [(name, RGBA)] at two pixels per canvas unit, drawn at k and filtered down."""
    out = []
    for name, draw in layers():
        art = W.new_layer(canvas, k)
        draw(art)
        out.append((name, art.result(k // 2)))
    return out
