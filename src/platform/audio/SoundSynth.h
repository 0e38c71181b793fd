#pragma once
// The game's sound effects, made in code from a few oscillators and envelopes (no sound files).
// Every clip is short, starts and ends at silence (no clicks) and peaks below 1.
#include "platform/audio/AudioClip.h"

namespace SoundSynth {
// A piece joins: a short bright blip (the mixer raises its pitch over a quick series).
AudioClip PieceJoined();
// Pieces are lost: a falling, slightly rough tone.
AudioClip PieceLost();
// A coin: two quick high notes.
AudioClip Coin();
// A gate paid: a soft rising chime of three notes.
AudioClip Gate();
// A hit on an obstacle: a dull thump with noise.
AudioClip Hit();
// The level won: a rising major arpeggio with a held top note.
AudioClip Win();
// The level lost: three falling notes.
AudioClip Lose();
} // namespace SoundSynth
