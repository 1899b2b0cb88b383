// ColorFlow 3's library. On the device it recolours the media interface;
// here the host posts its lock-screen notifications itself, so loading the
// library only has to succeed.
extern "C" int ColorFlow3Version() { return 3; }
