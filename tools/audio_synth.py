#!/usr/bin/env python3
"""Synthesizes the game's sounds and music loops from small recipes and
encodes them as Ogg Vorbis with oggenc (Debian's vorbis-tools).

    python3 tools/audio_synth.py                      # content/audio/recipes.synth
    python3 tools/audio_synth.py --recipes R.synth --out DIR
    python3 tools/audio_synth.py --only coin,jump     # just these

The recipes are JSON; their file is not named .json because everything .json
under content/ is loaded by the game as a scene, template or asset.


A recipe file holds "sounds" (each a list of layers mixed together) and
"music" (loops of notes at a tempo). A layer: "wave" (sine, triangle,
square, saw, noise), "freq" (Hz, or [start, end] for a sweep), "gain",
"start" and "seconds" (when it plays), "attack" and "decay" (seconds of the
linear rise and of the exponential fall), "lowpass" (Hz, or [start, end]
for a sweeping filter; noise mostly),
"vibrato" ([rate Hz, depth in semitones]). Music: "bpm", "beats" (the loop's
length), "tracks", each with an instrument (a layer without freq/start) and
"notes": [beat, length in beats, note name such as "C4" or "F#3"]; an
instrument's "sweep" bends each note's pitch by that factor over its length
(a falling kick drum: 0.35). A note's
tail runs on past the loop's end into its start, so the loop joins without
a seam. Output is mono at the file's "rate"; the same recipes always give
the same files (noise is seeded by the sound's name).
"""

import argparse
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

NOTE_OFFSETS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_freq(name):
    letter = name[0]
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    semis = NOTE_OFFSETS[letter] + shift + (octave - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


def oscillator(wave_name, phase, rng):
    if wave_name == "sine":
        return math.sin(2 * math.pi * phase)
    frac = phase % 1.0
    if wave_name == "triangle":
        return 4 * abs(frac - 0.5) - 1
    if wave_name == "square":
        return 1.0 if frac < 0.5 else -1.0
    if wave_name == "saw":
        return 2 * frac - 1
    if wave_name == "noise":
        return rng.uniform(-1, 1)
    raise ValueError("unknown wave " + wave_name)


def render_layer(layer, rate, rng, out, offset=0, wrap=False):
    """Adds one layer into `out` (a list of floats), from sample `offset`."""
    seconds = layer.get("seconds", 0.3)
    attack = max(layer.get("attack", 0.005), 1.0 / rate)
    decay = layer.get("decay", seconds)
    gain = layer.get("gain", 0.5)
    freq = layer.get("freq", 440)
    f0, f1 = (freq, freq) if not isinstance(freq, list) else freq
    vib_rate, vib_depth = layer.get("vibrato", [0, 0])
    cutoff = layer.get("lowpass")
    c0, c1 = (cutoff, cutoff) if not isinstance(cutoff, list) else cutoff
    count = int(seconds * rate)
    phase = 0.0
    smooth = 0.0
    for i in range(count):
        t = i / rate
        k = t / seconds if seconds > 0 else 0
        f = f0 * (f1 / f0) ** k if f0 > 0 and f1 > 0 else f0
        if vib_depth:
            f *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12)
        phase += f / rate
        alpha = 1.0 if not c0 else 1 - math.exp(-2 * math.pi * (c0 + (c1 - c0) * k) / rate)
        value = oscillator(layer.get("wave", "sine"), phase, rng)
        smooth += alpha * (value - smooth)
        env = min(1.0, t / attack) * math.exp(-max(0.0, t - attack) / max(decay, 1e-4) * 3)
        # The last 5 ms fade to nothing, so no layer ends on a step.
        env *= min(1.0, (count - i) / (0.005 * rate))
        j = offset + i
        if wrap:
            j %= len(out)
        elif j >= len(out):
            break
        out[j] += gain * env * smooth


def render_sound(name, recipe, rate):
    rng = random.Random(name)
    length = max(l.get("start", 0) + l.get("seconds", 0.3) for l in recipe["layers"])
    out = [0.0] * int(length * rate + 1)
    for layer in recipe["layers"]:
        render_layer(layer, rate, rng, out, int(layer.get("start", 0) * rate))
    return out


def render_music(name, recipe, rate):
    rng = random.Random(name)
    beat = 60.0 / recipe["bpm"]
    out = [0.0] * int(round(recipe["beats"] * beat * rate))
    for track in recipe["tracks"]:
        instrument = dict(track["instrument"])
        for at, length, note in track["notes"]:
            layer = dict(instrument)
            f = note_freq(note)
            layer["freq"] = [f, f * instrument["sweep"]] if "sweep" in instrument else f
            layer["seconds"] = length * beat + instrument.get("release", 0.1)
            render_layer(layer, rate, rng, out, int(round(at * beat * rate)), wrap=True)
    return out


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, peak / top) if top > peak else 1.0
    return [s * scale for s in samples]


def write_ogg(samples, rate, path, quality, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "sound.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(
                struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(serial),
                        "-o", path, wav_path],
                       check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--recipes", default=os.path.join(here, "..", "content", "audio",
                                                          "recipes.synth"))
    parser.add_argument("--out", help="folder for the .ogg files (default: beside the recipes)")
    parser.add_argument("--only", help="comma-separated names to render (default: all)")
    args = parser.parse_args()
    with open(args.recipes) as f:
        recipes = json.load(f)
    out_dir = args.out or os.path.dirname(os.path.abspath(args.recipes))
    rate = recipes.get("rate", 22050)
    quality = recipes.get("quality", 0)
    jobs = [(n, render_sound, r) for n, r in recipes.get("sounds", {}).items()]
    jobs += [(n, render_music, r) for n, r in recipes.get("music", {}).items()]
    if args.only:
        wanted = set(args.only.split(","))
        jobs = [j for j in jobs if j[0] in wanted]
    for name, render, recipe in jobs:
        samples = normalise(render(name, recipe, rate), recipe.get("peak", 0.9))
        path = os.path.join(out_dir, name + ".ogg")
        # A fixed stream serial: the same recipe gives the same bytes.
        write_ogg(samples, rate, path, recipe.get("quality", quality),
                  zlib.crc32(name.encode()) & 0x7FFFFFFF)
        print("%s: %.2f s, %d bytes" % (path, len(samples) / rate, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
