"""UI pieces shared by the scene writers whose layouts are fractions of the screen (anchors):
tools/make_main_menu.py and tools/make_world1.py."""

GOLD = [0.96, 0.76, 0.3, 1]
INK = [0.1, 0.07, 0.04, 1]
WHITE = [1, 1, 1, 1]
DIM = [0.75, 0.8, 0.9, 1]


def rect(x0, y0, x1, y1):
    return {"type": "RectTransform", "anchorMin": [x0, y0], "anchorMax": [x1, y1], "sizeDelta": [0, 0],
            "anchoredPosition": [0, 0]}


def node(name, box, comps=(), children=(), active=True):
    n = {"name": name, "components": [rect(*box)] + list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def text(name, box, value, size=24, color=WHITE, align="MiddleCenter", extra=()):
    return node(name, box, [{"type": "Text", "text": value, "fontSize": size, "color": color,
                             "alignment": align, "wrap": True}] + list(extra))


def image(color, sprite=None, sliced=False, raycast=True, aspect=None):
    """An Image; icons keep their aspect unless `aspect` says otherwise."""
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "sprite:" + sprite
        if sliced:
            c["imageType"] = "Sliced"
        elif aspect if aspect is not None else sprite.startswith("icon_"):
            c["preserveAspect"] = True
    return c


def button(name, box, label, target, call, size=24, color=GOLD, children=(), label_box=(0, 0, 1, 1)):
    kids = [text("Label", label_box, label, size, INK)] if label is not None else []
    return node(name, box, [image(color, "button", True),
                            {"type": "Button", "onClick": {"target": target, "call": call}}], kids + list(children))
