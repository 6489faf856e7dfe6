/*
 * Draws the panel off screen and saves it as PNG pictures. run() prepares the platform,
 * application, style, locale, font and folder, then hands each picture of the request to render(),
 * which builds a Scene, grabs it and saves the image. A Scene stacks world, store metrics,
 * context, style, window and view, each needing the ones before it, and settle() runs queued work
 * before a picture is taken. The platform settings have to precede the QApplication, while loading
 * fonts has to follow it.
 */
#include "preview/qt/PreviewRender.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kit/qt/ViewStyle.h"
#include "panel/qt/PanelContext.h"
#include "panel/qt/PanelView.h"
#include "preview/Samples.h"

namespace omx::LayoutPreview {
namespace {

// From fonts-dejavu-core (scripts/deps), named by file so that no other font on the machine
// can stand in.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                      "DejaVuSansMono-Bold.ttf"};

FontFamilies loadFonts() {
    for (const char* file : kFontFiles) {
        QFontDatabase::addApplicationFont(QLatin1String(kFontFolder) + QLatin1String(file));
    }
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")};
}

// The same pictures on every machine: the offscreen platform at one pixel per point, and no
// desktop session to follow.
void pinPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    // These are removed rather than set: a value inherited from the caller's environment could
    // alter scale, font size or style, and with them the pixels.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_FONT_DPI");
    qunsetenv("QT_STYLE_OVERRIDE");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// ICU and Qt each keep their own default locale, so both are set. adoptDefault() takes ownership
// of the zone created for it, so nothing here deletes it.
void pinLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The height without the space reserved for bars and docks; none when Qt reports no screen.
std::optional<double> mainScreenHeight() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry().height();
    }
    return std::nullopt;
}

}  // namespace

const FontFamilies& pictureFonts() {
    // The static loads the files at the first call, which must therefore come after the
    // application object exists.
    static const FontFamilies loaded = loadFonts();
    return loaded;
}

Scene::Scene(std::string_view scenario, bool dark, double level,
             std::optional<double> screenHeight) {
    const auto screen = screenHeight ? screenHeight : mainScreenHeight();
    world_ = Samples::fixture(scenario, level, screen);
    PanelStore& store = *world_->store;
    const PanelMetrics panelMetrics = metrics(level, screenHeight, mainScreenHeight());
    store.setMetrics(panelMetrics);
    // The service and login-item callbacks are empty, so drawing a picture starts nothing and
    // changes no login setting through them.
    context_ = std::make_unique<PanelContext>(
        PanelContext{.store = store,
                     .scheduler = world_->scheduler,
                     .dialogs = world_->dialogs,
                     .defaults = world_->defaults,
                     .startService = [] {},
                     .loginItem = {.isOn = [] { return false; }, .set = [](bool) {}},
                     .animate = false});
    style_ = std::make_unique<ViewStyle>(
        panelMetrics.scale, dark ? ColorScheme::dark : ColorScheme::light, pictureFonts());
    const PixelSize size = pixelSize(panelMetrics);
    window_ = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    // With this attribute show() still makes the widgets visible to Qt, so they are laid out, but
    // no window appears.
    window_->setAttribute(Qt::WA_DontShowOnScreen);
    window_->setFixedSize(size.width, size.height);
    style_->setBackground(window_.get(), Tokens::panel);
    // The window is the view's parent and deletes it, so view_ is a plain pointer that is valid
    // only while window_ lives.
    view_ = new PanelView(*context_, *style_, panelMetrics,
                          {[] { return true; }, [](bool) {}, [] {}, [] {}}, window_.get());
    view_->move(0, 0);
    window_->show();
    settle();
}

// The window goes first, while the world, context and style its view uses still exist. settle()
// then clears what the teardown queued, which needs world_ alive.
Scene::~Scene() {
    window_.reset();
    settle();
}

// One kind of work can queue another, such as a store change that asks for a new layout, hence
// several rounds. Deferred deletions are sent explicitly because processEvents() alone does not
// reliably deliver them outside a running event loop.
void Scene::settle() {
    for (int round = 0; round < 3; ++round) {
        world_->scheduler.drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The last round's events may have queued scheduler work again.
    world_->scheduler.drain();
}

QImage Scene::picture() {
    settle();
    return window_->grab().toImage();
}

bool render(std::string_view scenario, bool dark, double level, std::optional<double> screenHeight,
            const std::string& path) {
    Scene scene(scenario, dark, level, screenHeight);
    const QImage image = scene.picture();
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

int run(int& argc, char** argv, const Request& request) {
    pinPlatform();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    pinLocale();
    QApplication::setFont(QFont(pictureFonts().text));
    std::error_code ignored;
    std::filesystem::create_directories(request.folder, ignored);
    for (const Picture& picture : pictures(request)) {
        render(picture.scenario, picture.dark, picture.level, request.screenHeight, picture.path);
    }
    return 0;
}

}  // namespace omx::LayoutPreview
