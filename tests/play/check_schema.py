#!/usr/bin/env python3
"""Checks docs/play-format.schema.json against the program's own play files: each real play
given validates, and the same play with one value out of range does not."""
import copy
import json
import sys

import jsonschema


def main(schema_path, *play_paths):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = 0
    for path in play_paths:
        with open(path, encoding="utf-8") as f:
            play = json.load(f)
        for error in validator.iter_errors(play):
            print(f"{path}: {error.json_path}: {error.message}")
            failures += 1
    # Each of these the program refuses; the schema must too.
    with open(play_paths[0], encoding="utf-8") as f:
        play = json.load(f)
    width = 15855 if play["court"] == "half" else 15885
    edits = {
        "a newer version": lambda p: p.update(version=6),
        "another court": lambda p: p.update(court="quarter"),
        "a number over 99": lambda p: p["roster"]["ally3"].update(number=100),
        "a name of 25 characters": lambda p: p["roster"]["ally1"].update(name="x" * 25),
        "no steps": lambda p: p.update(steps=[]),
        "a position off the court": lambda p: p["steps"][0]["positions"].update(opponent2=[width + 1, 10]),
        "a holder who is no player": lambda p: p["steps"][0].update(ballHolder="ball"),
        "no note": lambda p: p["steps"][0].pop("note"),
        "an action of an unknown kind": lambda p: p["steps"][0].update(
            actions=[{"kind": "lob", "player": "ally1", "receiver": None, "points": []}]),
        "an action's point off the court": lambda p: p["steps"][0].update(
            actions=[{"kind": "cut", "player": "ally1", "receiver": None, "points": [[1, 1], [width + 1, 1]]}]),
        "a cut of nobody": lambda p: p["steps"][0].update(
            actions=[{"kind": "cut", "player": None, "receiver": None, "points": [[1, 1], [2, 2]]}]),
        "no tags": lambda p: p.pop("tags") if p["version"] >= 3 else p.update(version=3),
        "a tag twice": lambda p: p.update(tags=["Zone", "Zone"]),
        "an empty tag": lambda p: p.update(tags=[" "]),
        "a colour by name": lambda p: p["steps"][0].update(
            actions=[{"kind": "pen", "player": None, "receiver": None, "points": [[1, 1], [2, 2]], "colour": "red"}]),
    }
    for what, edit in edits.items():
        bad = copy.deepcopy(play)
        edit(bad)
        if validator.is_valid(bad):
            print(f"{play_paths[0]} with {what}: the schema lets it pass")
            failures += 1
    # What version 4 adds, refused as the program refuses it, in the first play of version 4.
    fours = [p for p in play_paths if json.load(open(p, encoding="utf-8"))["version"] == 4]
    slide = {"kind": "slide", "player": "opponent1", "receiver": None, "points": [[1, 1], [2, 2]]}
    four_edits = {
        "an unknown position": lambda p: p["roster"]["ally1"].update(position="G"),
        "a player without a position": lambda p: p["roster"]["ally2"].pop("position"),
        "no labels": lambda p: p.pop("labels"),
        "X1 to X5 on the allies": lambda p: p["labels"].update(allies="x"),
        "a slide of nobody": lambda p: p["steps"][0].update(actions=[dict(slide, player=None)]),
        "a slide in version 3": lambda p: (p.update(version=3), p["steps"][0].update(actions=[slide])),
    }
    if not fours:
        print("no play of version 4 given")
        failures += 1
    else:
        with open(fours[0], encoding="utf-8") as f:
            four = json.load(f)
        for what, edit in four_edits.items():
            bad = copy.deepcopy(four)
            edit(bad)
            if validator.is_valid(bad):
                print(f"{fours[0]} with {what}: the schema lets it pass")
                failures += 1
        edits.update(four_edits)
    # What version 5 adds: the court's rule set, and positions in centimetres of its court.
    fives = [p for p in play_paths if json.load(open(p, encoding="utf-8"))["version"] == 5]
    five_edits = {
        "no rule set": lambda p: p.pop("rules"),
        "an unknown rule set": lambda p: p.update(rules="street"),
        "a whole court of FIBA 3x3": lambda p: p.update(rules="fiba-3x3", court="whole"),
        "a position beyond the room out of bounds": lambda p: p["steps"][0]["positions"].update(ally1=[-1700, 0]),
        "a position in the old picture's twips": lambda p: p["steps"][0]["positions"].update(ally1=[10807.5, 8640]),
    }
    if not fives:
        print("no play of version 5 given")
        failures += 1
    else:
        with open(fives[0], encoding="utf-8") as f:
            five = json.load(f)
        for what, edit in five_edits.items():
            bad = copy.deepcopy(five)
            edit(bad)
            if validator.is_valid(bad):
                print(f"{fives[0]} with {what}: the schema lets it pass")
                failures += 1
        edits.update(five_edits)
    print(f"{len(play_paths)} plays and {len(edits)} refusals checked: {failures} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
