#!/usr/bin/env python3
"""Writes the game's short cartoon sounds to content/Sound/ as WAV files.

Only the standard library: every sound is a few tones with envelopes, mixed
and written as 16-bit mono at 22050 Hz. Run it again after changing a sound;
the output is the same on every machine (the noise is seeded).

    scripts/make-sounds.py [out-dir]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note(name):
    """Frequency of a note name such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + (int(rest) - 4) * 12) / 12)


class Track:
    def __init__(self, seconds):
        self.samples = [0.0] * int(seconds * RATE)

    def tone(self, start, length, freq, gain=0.5, attack=0.004, decay=None, shape="sine",
             bend=0.0, vibrato=0.0):
        """A tone from `start` for `length` seconds. `decay` is the time constant
        of an exponential fade (None: hold, then a short release); `bend`
        glides the pitch by that many semitones over the tone."""
        first = int(start * RATE)
        count = int(length * RATE)
        phase = 0.0
        for i in range(count):
            j = first + i
            if j >= len(self.samples):
                break
            t = i / RATE
            f = freq * 2 ** (bend * t / length / 12)
            if vibrato:
                f *= 1 + vibrato * math.sin(2 * math.pi * 6 * t)
            phase += 2 * math.pi * f / RATE
            if shape == "sine":
                v = math.sin(phase)
            elif shape == "bell":  # a few inharmonic partials
                v = (math.sin(phase) + 0.45 * math.sin(2.76 * phase)
                     + 0.2 * math.sin(5.4 * phase)) / 1.65
            elif shape == "soft-square":  # odd harmonics, rounded
                v = (math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 6) / 1.3
            else:
                raise ValueError(shape)
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay is not None:
                env *= math.exp(-t / decay)
            else:
                env *= min(1.0, (length - t) / 0.02)
            self.samples[j] += gain * env * v

    def noise(self, start, length, gain=0.3, decay=0.01, seed=1):
        rng = random.Random(seed)
        first = int(start * RATE)
        last = 0.0
        for i in range(int(length * RATE)):
            j = first + i
            if j >= len(self.samples):
                break
            # One-pole low pass: a soft tick rather than hiss.
            last = 0.6 * last + 0.4 * rng.uniform(-1, 1)
            self.samples[j] += gain * math.exp(-(i / RATE) / decay) * last

    def write(self, path, peak=0.8):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak / top
        fade = int(0.005 * RATE)
        frames = bytearray()
        n = len(self.samples)
        for i, s in enumerate(self.samples):
            # No click at the very end, whatever the last tone did.
            edge = min(1.0, (n - 1 - i) / fade)
            frames += struct.pack("<h", int(max(-1.0, min(1.0, s * scale * edge)) * 32767))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(frames))


def click():
    # A short wooden pop: a falling blip over a soft tick.
    t = Track(0.09)
    t.tone(0.0, 0.08, 1400, gain=0.7, attack=0.001, decay=0.018, bend=-14)
    t.noise(0.0, 0.03, gain=0.35, decay=0.004, seed=3)
    return t


def coin():
    # The two-step "ding-ding" of a coin landing in the counter.
    t = Track(0.32)
    t.tone(0.0, 0.07, note("B5"), gain=0.45, attack=0.002, decay=0.05, shape="soft-square")
    t.tone(0.06, 0.26, note("E6"), gain=0.5, attack=0.002, decay=0.09, shape="soft-square")
    t.tone(0.06, 0.26, note("E7"), gain=0.12, attack=0.002, decay=0.05, shape="bell")
    return t


def upgrade():
    # A purchase: a quick bouncy rise and a bright chime on top.
    t = Track(0.42)
    for i, n in enumerate(["C5", "E5", "G5"]):
        t.tone(i * 0.05, 0.09, note(n), gain=0.4, attack=0.003, decay=0.05, shape="soft-square")
    t.tone(0.15, 0.27, note("C6"), gain=0.45, attack=0.003, decay=0.1, shape="bell")
    t.tone(0.15, 0.27, note("G6"), gain=0.15, attack=0.003, decay=0.07, shape="bell")
    t.noise(0.15, 0.05, gain=0.12, decay=0.01, seed=5)
    return t


def levelup():
    # A small fanfare: an arpeggio up to a held, wobbling top note.
    t = Track(0.85)
    for i, n in enumerate(["C5", "E5", "G5"]):
        t.tone(i * 0.08, 0.14, note(n), gain=0.38, attack=0.004, decay=0.08, shape="soft-square")
    t.tone(0.24, 0.6, note("C6"), gain=0.42, attack=0.01, decay=0.3, shape="soft-square",
           vibrato=0.006)
    t.tone(0.24, 0.6, note("E6"), gain=0.18, attack=0.01, decay=0.25, shape="sine")
    t.tone(0.24, 0.6, note("G6"), gain=0.14, attack=0.01, decay=0.2, shape="bell")
    return t


def reward():
    # Sparkles rising into a warm major chord.
    t = Track(0.95)
    sparkle = ["G5", "C6", "E6", "G6", "C7"]
    for i, n in enumerate(sparkle):
        t.tone(i * 0.045, 0.2, note(n), gain=0.22, attack=0.002, decay=0.06, shape="bell")
    for n, g in (("C5", 0.32), ("E5", 0.26), ("G5", 0.24), ("C6", 0.2)):
        t.tone(0.22, 0.72, note(n), gain=g, attack=0.02, decay=0.35, shape="sine", vibrato=0.004)
    t.tone(0.22, 0.5, note("E7"), gain=0.08, attack=0.005, decay=0.12, shape="bell")
    return t


# Peak level of each: the sounds heard most often (every tap, every coin) are the quietest.
SOUNDS = {"click": (click, 0.45), "coin": (coin, 0.55), "upgrade": (upgrade, 0.7),
          "levelup": (levelup, 0.75), "reward": (reward, 0.75)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "Sound")
    os.makedirs(out, exist_ok=True)
    for name, (make, peak) in SOUNDS.items():
        path = os.path.join(out, name + ".wav")
        make().write(path, peak)
        print(path)


if __name__ == "__main__":
    main()
