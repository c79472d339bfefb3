// The data files the game loads, in the order the start-up check opens them.
// The baker writes exactly this set, so the list is kept in one place.
#pragma once

#include <array>

namespace data_files {

// Must equal the number of paths listed below. Listing more than kCount will not compile. Listing
// fewer leaves null pointers at the end of kPaths, and checkDataFiles and checkPictures still
// visit every one of the kCount entries.
constexpr int kCount = 101;

// Paths are relative to the working folder: .bmp pictures, .mp3 tunes and .wav sounds, grouped by
// their first folder. checkDataFiles opens them in this order, so the first path here that fails
// is the one reported, and later ones are not tried. The groups hold 3 backgrounds, 1 cursor, 4
// fonts, 4 tunes, 9 sounds, 16 belt frames, 14 customers, 3 others, 20 toys and 27 brisel frames:
// 3+1+4+4+9+16+14+3+20+27 = 101, which is kCount.
constexpr std::array<const char*, kCount> kPaths = {
    // bg
    "bg/field.bmp", "bg/toystore.bmp", "bg/briselbg.bmp",
    // cursor
    "cursor/cursor.bmp",
    // font
    "font/font.bmp", "font/fontblue.bmp", "font/fontred.bmp", "font/fontyellow.bmp",
    // music
    "music/bonusround.mp3", "music/highscore.mp3", "music/gameover.mp3", "music/mainlevel.mp3",
    // sound
    "sound/addingpoint.wav", "sound/cry.wav", "sound/customer.wav", "sound/extralife.wav",
    "sound/levelcomplete.wav", "sound/miss.wav", "sound/score.wav", "sound/thrown.wav",
    "sound/toy.wav",
    // sprites/belt
    "sprites/belt/belt1.bmp", "sprites/belt/belt2.bmp", "sprites/belt/belt3.bmp",
    "sprites/belt/belt4.bmp", "sprites/belt/belt5.bmp", "sprites/belt/belt6.bmp",
    "sprites/belt/belt7.bmp", "sprites/belt/belt8.bmp", "sprites/belt/belt9.bmp",
    "sprites/belt/belt10.bmp", "sprites/belt/belt11.bmp", "sprites/belt/belt12.bmp",
    "sprites/belt/belt13.bmp", "sprites/belt/belt14.bmp", "sprites/belt/belt15.bmp",
    "sprites/belt/belt16.bmp",
    // sprites/customers
    "sprites/customers/afro.bmp", "sprites/customers/afrored.bmp",
    "sprites/customers/annoy1.bmp", "sprites/customers/annoy2.bmp",
    "sprites/customers/glasses.bmp", "sprites/customers/glassesred.bmp",
    "sprites/customers/golden.bmp", "sprites/customers/goldenred.bmp",
    "sprites/customers/jacket.bmp", "sprites/customers/jacketred.bmp",
    "sprites/customers/spiky.bmp", "sprites/customers/spikyred.bmp",
    "sprites/customers/sweet.bmp", "sprites/customers/sweetred.bmp",
    // sprites/etc
    "sprites/etc/fail.bmp", "sprites/etc/life.bmp", "sprites/etc/gizzwicklogo.bmp",
    // sprites/toys
    "sprites/toys/actionfigure.bmp", "sprites/toys/baseballbat.bmp",
    "sprites/toys/basketball.bmp", "sprites/toys/beedoll.bmp",
    "sprites/toys/bigrabitatodoll.bmp", "sprites/toys/boombox.bmp",
    "sprites/toys/camera.bmp", "sprites/toys/doll.bmp", "sprites/toys/frienddoll.bmp",
    "sprites/toys/handheldgame.bmp", "sprites/toys/hyperfirerc.bmp",
    "sprites/toys/racecar.bmp", "sprites/toys/rubixcube.bmp",
    "sprites/toys/smallbeardoll.bmp", "sprites/toys/smallpuppydoll.bmp",
    "sprites/toys/starfighter.bmp", "sprites/toys/superhero.bmp", "sprites/toys/top.bmp",
    "sprites/toys/train.bmp", "sprites/toys/watergun.bmp",
    // sprites/brisel
    "sprites/brisel/briselforward.bmp", "sprites/brisel/briselforwardnet.bmp",
    "sprites/brisel/briselhold.bmp", "sprites/brisel/briselleft1.bmp",
    "sprites/brisel/briselleft2.bmp", "sprites/brisel/briselleft3.bmp",
    "sprites/brisel/briselleftnet1.bmp", "sprites/brisel/briselleftnet2.bmp",
    "sprites/brisel/briselleftnet3.bmp", "sprites/brisel/brisellose1.bmp",
    "sprites/brisel/brisellose2.bmp", "sprites/brisel/brisellose3.bmp",
    "sprites/brisel/brisellose4.bmp", "sprites/brisel/briselright1.bmp",
    "sprites/brisel/briselright2.bmp", "sprites/brisel/briselright3.bmp",
    "sprites/brisel/briselrightnet1.bmp", "sprites/brisel/briselrightnet2.bmp",
    "sprites/brisel/briselrightnet3.bmp", "sprites/brisel/briselthrow1.bmp",
    "sprites/brisel/briselthrow2.bmp", "sprites/brisel/briselthrow3.bmp",
    "sprites/brisel/briselwin1.bmp", "sprites/brisel/briselwin2.bmp",
    "sprites/brisel/briselwin3.bmp", "sprites/brisel/briselwin4.bmp",
    "sprites/brisel/briselwin5.bmp",
};

}  // namespace data_files
