// A helper of the window test: looks at the game's window on an X server the
// way a player would see it, and closes it the way a window manager would.
//
//   x11_probe grab WINDOW OUT.ppm     the window's picture as a PPM
//   x11_probe compare WINDOW SHOT.png [PERMILLE]
//                                     the window against the game's own
//                                     screenshot: the picture must fill the
//                                     centred 4:3 box, each game pixel show
//                                     in its own colour (all of them, or
//                                     PERMILLE of 1000 where the scale is no
//                                     whole number) or at most blended with
//                                     its neighbours, and the bars around it
//                                     be black
//   x11_probe close WINDOW            asks the window to close (WM_DELETE_WINDOW)
//   x11_probe keylatency WINDOW KEY   presses KEY (an X key name such as
//                                     Down) in the window and prints the
//                                     milliseconds until its picture changes
//   x11_probe lit SHOT.png            prints how many pixels of a game
//                                     screenshot are not black
//   x11_probe size SHOT.png           prints a screenshot's width and height
//   x11_probe elsewhere SECONDS       opens a window of its own and gives it
//                                     the keyboard's focus for that long, as
//                                     a player turning to another program
//   x11_probe firstlit SECONDS COMMAND [ARGS...]
//                                     starts the command and prints the
//                                     milliseconds until a window it opened
//                                     shows a pixel that is not black (or
//                                     "none"), then ends it: start-up as a
//                                     player sees it, for any program
//   x11_probe where WINDOW            prints the window's inside: X Y WIDTHxHEIGHT
//                                     on the screen (without the frame)
//   x11_probe state WINDOW [add|remove maximized|fullscreen]
//                                     asks the window manager to maximise the
//                                     window (or to end it, or full screen);
//                                     then prints the window's states
//                                     ("maximized", "fullscreen", "hidden")
//   x11_probe takeswindows SECONDS   waits until the window manager takes
//                                     windows in: a window of its own is
//                                     shown (asked for again every half
//                                     second); exit 1 if none within SECONDS
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

#include "platform/window/letterbox.h"
#include "platform/window/sharp_scaler.h"

namespace {

constexpr int kWidth = 640, kHeight = 350;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "x11_probe: %s\n", why.c_str());
    std::exit(2);
}

Picture grabWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) fail("the window's picture cannot be read");
    Picture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            auto channel = [p](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) { mask >>= 1; ++shift; }
                return mask ? static_cast<uint32_t>(((p >> shift) & mask) * 255 / mask) : 0u;
            };
            picture.rgb[static_cast<size_t>(y) * picture.width + x] =
                (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return picture;
}

// The game's screen from one of its screenshots: a 640 x 350 picture as it
// is, or a picture at any other size (F12 saves the screen as the player
// sees it, at 4:3) read back through the scaling: every game column and row
// has a picture column and row that shows it unblended.
Picture readShot(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) fail(path + " is no PNG: " + image.message);
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) fail(path + " cannot be read: " + image.message);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    if (picture.width == kWidth && picture.height == kHeight) return picture;
    if (picture.width * 3 != picture.height * 4)
        fail(path + " is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ", neither 640 x 350 nor 4:3");
    ScalePlan plan = planScaling(picture.width, picture.height);
    auto pureReader = [&](const std::vector<ScaleTap>& taps, int source) {
        for (int o = 0; o < static_cast<int>(taps.size()); ++o)
            if (taps[o].a == source && taps[o].weightB == 0) return o;
        fail(path + ": game line " + std::to_string(source) + " is nowhere unblended");
    };
    Picture shot;
    shot.width = kWidth;
    shot.height = kHeight;
    shot.rgb.resize(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        int py = plan.box.y + pureReader(plan.rows, y);
        for (int x = 0; x < kWidth; ++x) shot.rgb[static_cast<size_t>(y) * kWidth + x] = picture.at(plan.box.x + pureReader(plan.columns, x), py);
    }
    return shot;
}

int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return worst;
}

int compare(const Picture& window, const Picture& shot, int permille) {
    PixelRect box = letterboxRect(window.width, window.height);
    int barPixels = 0, litBars = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (inside) continue;
            ++barPixels;
            if (window.at(x, y) != 0) ++litBars;
        }
    // Each game pixel is judged by the window pixel under its centre. Crisp
    // scaling gives it the game pixel's own colour or, where the scale is
    // not a whole number, a blend with its next neighbours at most: within
    // the range the 3 x 3 block around it spans.
    int matching = 0, outside = 0, lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int wx = box.x + static_cast<int>((x + 0.5) * box.w / kWidth);
            int wy = box.y + static_cast<int>((y + 0.5) * box.h / kHeight);
            uint32_t want = shot.at(x, y), got = window.at(wx, wy);
            if (want != 0) ++lit;
            if (channelDistance(want, got) <= 2) {
                ++matching;
                continue;
            }
            for (int shift : {0, 8, 16}) {
                int low = 255, high = 0, value = int((got >> shift) & 255);
                for (int ny = std::max(0, y - 1); ny <= std::min(kHeight - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(kWidth - 1, x + 1); ++nx) {
                        int c = int((shot.at(nx, ny) >> shift) & 255);
                        low = std::min(low, c);
                        high = std::max(high, c);
                    }
                if (value < low - 2 || value > high + 2) {
                    ++outside;
                    break;
                }
            }
        }
    const int total = kWidth * kHeight;
    std::printf("window %d x %d, picture at %d,%d size %d x %d; %d of %d game pixels in their own colour, "
                "%d in no blend of their neighbours; %d lit in the shot; %d of %d bar pixels lit\n",
                window.width, window.height, box.x, box.y, box.w, box.h, matching, total, outside, lit, litBars,
                barPixels);
    bool good = litBars == 0 && outside == 0 && matching >= static_cast<long>(total) * permille / 1000;
    return good ? 0 : 1;
}

void writePpm(const Picture& picture, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (uint32_t p : picture.rgb) {
        char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
    if (!out) fail("cannot write " + path);
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

// The window's raw picture, for telling quickly whether it changed.
std::vector<char> rawPicture(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) fail("the window's picture cannot be read");
    std::vector<char> bytes(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return bytes;
}

void sendKey(Display* display, Window window, KeyCode code, bool press) {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = code;
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
}

int measureKeyLatency(Display* display, Window window, const char* keyName) {
    KeySym symbol = XStringToKeysym(keyName);
    KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (!code) fail(std::string("no key called ") + keyName);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
    std::vector<char> before = rawPicture(display, window, attributes.width, attributes.height);
    auto start = std::chrono::steady_clock::now();
    sendKey(display, window, code, true);
    sendKey(display, window, code, false);
    for (;;) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > 2000) {
            std::printf("none\n");
            return 1;
        }
        if (rawPicture(display, window, attributes.width, attributes.height) != before) {
            std::printf("%.1f\n", ms);
            return 0;
        }
    }
}

// _NET_WM_STATE, as the desktop's own buttons would change it.
void changeState(Display* display, Window window, bool add, const std::string& what) {
    auto atom = [display](const char* name) { return static_cast<long>(XInternAtom(display, name, False)); };
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = static_cast<Atom>(atom("_NET_WM_STATE"));
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    if (what == "maximized") {
        event.xclient.data.l[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        event.xclient.data.l[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    } else if (what == "fullscreen") {
        event.xclient.data.l[1] = atom("_NET_WM_STATE_FULLSCREEN");
    } else {
        fail("no state called " + what);
    }
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

void printStates(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string states;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        bool vertical = false, horizontal = false;
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            std::string text = name ? name : "";
            if (name) XFree(name);
            if (text == "_NET_WM_STATE_MAXIMIZED_VERT") vertical = true;
            if (text == "_NET_WM_STATE_MAXIMIZED_HORZ") horizontal = true;
            if (text == "_NET_WM_STATE_FULLSCREEN") states += " fullscreen";
            if (text == "_NET_WM_STATE_HIDDEN") states += " hidden";
        }
        if (vertical && horizontal) states += " maximized";
        XFree(data);
    }
    std::printf("%s\n", states.empty() ? "plain" : states.c_str() + 1);
}

// A window of the probe's own, shown on the screen: false when the window
// manager did not show it within the seconds given (asked again every half
// second, as a request may be forgotten while the manager starts).
bool showOwnWindow(Display* display, Window own, double seconds) {
    XSelectInput(display, own, StructureNotifyMask);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool shown = false;
    for (double asked = -1; !shown && elapsed() < seconds;) {
        if (elapsed() - asked >= 0.5) {
            XMapRaised(display, own);
            XFlush(display);
            asked = elapsed();
        }
        while (!shown && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            shown = event.type == MapNotify;
        }
        if (!shown) usleep(10000);
    }
    return shown;
}

void holdFocusElsewhere(Display* display, double seconds) {
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 200, 100, 0, 0, 0xFFFFFF);
    XStoreName(display, other, "another program");
    if (!showOwnWindow(display, other, 10)) fail("the window manager did not show the other program's window");
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    XDestroyWindow(display, other);
    XSync(display, False);
}

// A window manager names its check window on the root as it takes the
// display over, and some time later, on a loaded machine, starts taking
// windows in; openbox forgets a window asked to be shown in between (it
// never shows, and a game waiting for its window to show waits for good).
// Shown once the manager has acted on a request to show it.
bool windowManagerTakesWindows(Display* display, double seconds) {
    Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XStoreName(display, own, "window manager ready?");
    const bool shown = showOwnWindow(display, own, seconds);
    XDestroyWindow(display, own);
    XSync(display, False);
    return shown;
}

bool showsLight(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return false;
    // Black is all bits clear in the pixels (and in the unused byte of each).
    const char* bytes = image->data;
    size_t size = static_cast<size_t>(image->bytes_per_line) * attributes.height;
    bool lit = std::any_of(bytes, bytes + size, [](char b) { return b != 0; });
    XDestroyImage(image);
    return lit;
}

std::vector<Window> topWindows(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

int timeFirstLight(Display* display, double seconds, char** command) {
    std::vector<Window> before = topWindows(display);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // What the program says is no part of the measure.
        int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, 1);
            dup2(nowhere, 2);
        }
        execvp(command[0], command);
        _exit(127);
    }
    if (child < 0) fail("cannot start " + std::string(command[0]));
    int status = 1;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows may go while looked at
    for (;;) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > seconds * 1000) {
            std::printf("none\n");
            break;
        }
        bool lit = false;
        for (Window window : topWindows(display)) {
            if (std::find(before.begin(), before.end(), window) != before.end()) continue;
            if (showsLight(display, window)) lit = true;
        }
        if (lit) {
            std::printf("%.1f\n", ms);
            status = 0;
            break;
        }
        usleep(500);
    }
    // Some programs take their time to end on a polite request; the
    // measure is taken.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: x11_probe grab|compare|keylatency|close WINDOW [FILE [PERMILLE] | KEY] | lit SHOT.png");
    std::string command = argv[1];
    if (command == "size") {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, argv[2])) fail(std::string(argv[2]) + " is no PNG");
        std::printf("%u %u\n", image.width, image.height);
        png_image_free(&image);
        return 0;
    }
    if (command == "lit") {
        Picture shot = readShot(argv[2]);
        long lit = 0;
        for (uint32_t p : shot.rgb) lit += p != 0;
        std::printf("%ld\n", lit);
        return 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("no X display");
    if (command == "firstlit" && argc >= 4) {
        int status = timeFirstLight(display, std::atof(argv[2]), argv + 3);
        XCloseDisplay(display);
        return status;
    }
    if (command == "elsewhere") {
        holdFocusElsewhere(display, std::atof(argv[2]));
        XCloseDisplay(display);
        return 0;
    }
    if (command == "takeswindows") {
        bool ready = windowManagerTakesWindows(display, std::atof(argv[2]));
        XCloseDisplay(display);
        return ready ? 0 : 1;
    }
    Window window = std::strtoul(argv[2], nullptr, 0);
    int status = 0;
    if (command == "grab" && argc == 4) {
        writePpm(grabWindow(display, window), argv[3]);
    } else if (command == "compare" && (argc == 4 || argc == 5)) {
        int permille = argc == 5 ? std::atoi(argv[4]) : 1000;
        status = compare(grabWindow(display, window), readShot(argv[3]), permille);
    } else if (command == "keylatency" && argc == 4) {
        status = measureKeyLatency(display, window, argv[3]);
    } else if (command == "where" && argc == 3) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        std::printf("%d %d %dx%d\n", x, y, attributes.width, attributes.height);
    } else if (command == "state" && (argc == 3 || argc == 5)) {
        if (argc == 5) {
            changeState(display, window, std::string(argv[3]) == "add", argv[4]);
            usleep(300000);
        }
        printStates(display, window);
    } else if (command == "close" && argc == 3) {
        askToClose(display, window);
    } else {
        fail("usage: x11_probe grab|compare|keylatency|close WINDOW [FILE [PERMILLE] | KEY] | lit SHOT.png");
    }
    XCloseDisplay(display);
    return status;
}
