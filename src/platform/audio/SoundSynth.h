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
// An enemy beaten: a punchy low-to-high swoop with a bright ping on top.
AudioClip EnemyBeaten();
// A segment of the drawn bridge laid: a short wooden knock.
AudioClip BridgeSegment();
// A finish-strip rope torn: a noisy rip sliding down.
AudioClip RopeTear();
// A cash pile blown apart: a cluster of quick high clinks.
AudioClip CashPile();
// A button pressed: a soft, short tick.
AudioClip Button();
// An ad's reward given: a sparkling rising run of four notes.
AudioClip AdReward();

// The music: a light, looping tune (bass, soft chords and a lead over four chords, twice), quiet enough
// for the effects to stand out. Its last sample runs on into its first: it loops without a seam.
AudioClip MusicLoop();
} // namespace SoundSynth
