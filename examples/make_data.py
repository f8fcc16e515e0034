#!/usr/bin/env python3
"""Writes the data files of the example cases (shoreline and wave files).

The examples are small synthetic coasts; this script documents how their data
were made and rewrites them identically.  Run it from any folder.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def cell_file(path, title, values, unit):
    with open(path, "w") as f:
        f.write(f"{title}\n")
        f.write(f"Positions in {unit}, measured seaward from the baseline\n")
        f.write(f"{len(values)} cells, ten values per line\n")
        f.write("----\n")
        for i in range(0, len(values), 10):
            f.write(" ".join(f"{v:.3f}" for v in values[i:i + 10]) + "\n")


def days_in(year, month):
    return [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]


def dated_waves(path, year, hours, height, period, direction):
    """One record every `hours` hours for a whole year: date, time, H, T, angle."""
    with open(path, "w") as f:
        step = 0
        for month in range(1, 13):
            for day in range(1, days_in(year, month) + 1):
                for hour in range(0, 24, hours):
                    t = step * hours / 24.0  # days since 1 January
                    f.write(f"{year}{month:02d}{day:02d} {hour:02d}00 "
                            f"{height(t):.2f} {period(t):.1f} {direction(t):.1f}\n")
                    step += 1


def straight_beach(folder, feet):
    os.makedirs(folder, exist_ok=True)
    unit = "feet" if feet else "metres"
    scale = 1.0 / 0.3048 if feet else 1.0
    cell_file(os.path.join(folder, "beach.shi"), "Straight beach: initial shoreline",
              [60.96 * scale] * 100, unit)
    # Winter storms from the south-west, calmer summer swell; the direction
    # swings around 20 degrees so the net drift runs toward higher cells.
    dated_waves(os.path.join(folder, "beach.wav"), 2010, 3,
                lambda t: 1.1 + 0.5 * math.cos(2 * math.pi * t / 365.0) + 0.2 * math.sin(2 * math.pi * t / 9.0),
                lambda t: 8.0 + 1.5 * math.cos(2 * math.pi * t / 365.0),
                lambda t: 20.0 + 10.0 * math.sin(2 * math.pi * t / 13.0))


def beach_fill(folder):
    os.makedirs(folder, exist_ok=True)
    cell_file(os.path.join(folder, "fill.shi"), "Eroded beach before nourishment", [50.0] * 80, "metres")
    dated_waves(os.path.join(folder, "fill.wav"), 2010, 3,
                lambda t: 1.0 + 0.3 * math.cos(2 * math.pi * t / 365.0),
                lambda t: 7.0,
                lambda t: 0.0)


def seawall(folder):
    os.makedirs(folder, exist_ok=True)
    # A salient in front of a town: the seawall behind it holds the line when
    # oblique waves erode the salient.
    values = []
    for i in range(60):
        x = (i - 30) / 8.0
        values.append(80.0 + 25.0 * math.exp(-x * x))
    cell_file(os.path.join(folder, "town.shi"), "Salient in front of a seawall", values, "metres")
    dated_waves(os.path.join(folder, "town.wav"), 2010, 3,
                lambda t: 1.4 + 0.4 * math.cos(2 * math.pi * t / 365.0),
                lambda t: 9.0,
                lambda t: 25.0 + 5.0 * math.sin(2 * math.pi * t / 11.0))


def groin_field(folder):
    os.makedirs(folder, exist_ok=True)
    cell_file(os.path.join(folder, "groins.shi"), "Groin field: straight initial shoreline", [50.0] * 100, "metres")
    dated_waves(os.path.join(folder, "groins.wav"), 2010, 3,
                lambda t: 1.1 + 0.5 * math.cos(2 * math.pi * t / 365.0) + 0.2 * math.sin(2 * math.pi * t / 9.0),
                lambda t: 8.0 + 1.5 * math.cos(2 * math.pi * t / 365.0),
                lambda t: 20.0 + 10.0 * math.sin(2 * math.pi * t / 13.0))


def detached_breakwater(folder):
    os.makedirs(folder, exist_ok=True)
    cell_file(os.path.join(folder, "bw.shi"), "Detached breakwater: straight initial shoreline", [50.0] * 100, "metres")
    # Near-normal waves swinging a few degrees either side of the normal.
    dated_waves(os.path.join(folder, "bw.wav"), 2010, 3,
                lambda t: 1.0 + 0.4 * math.cos(2 * math.pi * t / 365.0) + 0.15 * math.sin(2 * math.pi * t / 7.0),
                lambda t: 8.0,
                lambda t: 8.0 * math.sin(2 * math.pi * t / 10.0))


def monte_carlo(folder):
    os.makedirs(folder, exist_ok=True)
    values = [60.0 + 20.0 * math.exp(-((i - 50) / 6.0) ** 2) for i in range(100)]
    cell_file(os.path.join(folder, "mc.shi"), "Monte Carlo beach: a nourished stretch on a straight coast", values,
              "metres")
    # The random waves take the place of the records; the station's file is
    # named but not read.
    with open(os.path.join(folder, "mc.wav"), "w") as f:
        f.write("1.0 8.0 15.0\n")


def sea_level_rise(folder):
    os.makedirs(folder, exist_ok=True)
    cell_file(os.path.join(folder, "slr.shi"), "Straight beach under sea-level rise", [80.0] * 60, "metres")
    dated_waves(os.path.join(folder, "slr.wav"), 2010, 3,
                lambda t: 1.0 + 0.3 * math.cos(2 * math.pi * t / 365.0),
                lambda t: 8.0,
                lambda t: 0.0)


def water_levels(path, year, hours, level):
    """One record every `hours` hours for a whole year and the first hour of
    the next: date, time, water level."""
    with open(path, "w") as f:
        step = 0
        for month in range(1, 13):
            for day in range(1, days_in(year, month) + 1):
                for hour in range(0, 24, hours):
                    f.write(f"{year}{month:02d}{day:02d} {hour:02d}00 {level(step * hours):.3f}\n")
                    step += 1
        f.write(f"{year + 1}0101 0000 {level(step * hours):.3f}\n")


def breakwater_transmission(folder):
    # The detached breakwater's beach and waves with a semi-diurnal tide of
    # 0.6 m: the breakwater's crest stands 0.4 to 1.6 m above the water.
    detached_breakwater(folder)
    water_levels(os.path.join(folder, "levels.dat"), 2010, 1,
                 lambda hours: 0.6 * math.sin(2 * math.pi * hours / 12.42))


def tidal_inlet(folder):
    os.makedirs(folder, exist_ok=True)
    cell_file(os.path.join(folder, "inlet.shi"), "Tidal inlet between two beaches", [80.0] * 100, "metres")
    dated_waves(os.path.join(folder, "inlet.wav"), 2010, 3,
                lambda t: 0.8 + 0.3 * math.cos(2 * math.pi * t / 365.0) + 0.1 * math.sin(2 * math.pi * t / 6.0),
                lambda t: 7.0,
                lambda t: 10.0 + 6.0 * math.sin(2 * math.pi * t / 12.0))


if __name__ == "__main__":
    straight_beach(os.path.join(HERE, "straight_beach"), feet=False)
    straight_beach(os.path.join(HERE, "straight_beach_feet"), feet=True)
    beach_fill(os.path.join(HERE, "beach_fill"))
    seawall(os.path.join(HERE, "seawall"))
    groin_field(os.path.join(HERE, "groin_field"))
    detached_breakwater(os.path.join(HERE, "detached_breakwater"))
    monte_carlo(os.path.join(HERE, "monte_carlo"))
    sea_level_rise(os.path.join(HERE, "sea_level_rise"))
    tidal_inlet(os.path.join(HERE, "tidal_inlet"))
    breakwater_transmission(os.path.join(HERE, "breakwater_transmission"))
