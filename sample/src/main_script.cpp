// The sample's main script. It runs on the script thread and ends only from outside: once
// the main window is gone, Present throws the stop exception out of Pass and Main.
#include <sample/main_script.h>

#include <sample/sample_app.h>
#include <script/loop_stack.h>
#include <script/random.h>

namespace kivo::sample {
namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kFontSize = 32;
// A star drawn at this x is put back at the right edge on the same pass.
constexpr int32_t kStarLeftmost = -50;
// The animation counter runs 0..15: frame image 0 for 0-7, frame image 1 for 8-15.
constexpr int32_t kCounterLast = 15;
constexpr int32_t kFramesPerImage = 8;

} // namespace

// The frame images are members before the star image, so they are whole when the star
// image's initialiser loads s01.bmp and s02.bmp into them ahead of star2.bmp.
MainScript::MainScript(CSampleApp& application)
    : m_application(application), m_starImage([this] {
          m_frameImages[0] = m_application.LoadBitmapFile("s01.bmp");
          m_frameImages[1] = m_application.LoadBitmapFile("s02.bmp");
          return m_application.LoadBitmapFile("star2.bmp");
      }()),
      m_score(0) {
    m_application.SetFontSize(kFontSize);
    for (int32_t star = 0; star < kStarCount; ++star) {
        m_starX[star] = Random(kScreenWidth);
        m_starY[star] = Random(kScreenHeight);
    }
}

void MainScript::Pass() {
    m_counter = m_counter + 1;
    if (m_counter.Integer() > kCounterLast) m_counter = 0;
    const CScriptValue frameIndex(m_counter / kFramesPerImage);

    m_application.WriteText("SCORE", 100, 0);
    m_application.WriteText(m_score.Text(), 320, 0);
    ++m_score;

    MoveStars();

    m_mouseX = m_application.MouseX();
    m_mouseY = m_application.MouseY();
    m_application.DrawImage(m_frameImages[frameIndex.Integer()].Image(), m_mouseX.Integer(),
                            m_mouseY.Integer());
    m_application.DrawImage(m_starImage.Image(), 100, 100);

    m_application.Present();
    m_application.DrawBox(0, 0, kScreenWidth, kScreenHeight, 0);
}

void MainScript::MoveStars() {
    for (int32_t star = 0; star < kStarCount; ++star) {
        m_application.DrawImage(m_starImage.Image(), m_starX[star].Integer(),
                                m_starY[star].Integer());
        --m_starX[star];
        if (m_starX[star].Integer() < kStarLeftmost) m_starX[star] = kScreenWidth;
    }
}

} // namespace kivo::sample

// The frame loop is opened with the count 0, so it never ends.
void CSampleApp::Main() {
    kivo::sample::MainScript script(*this);
    LoopPush(0);
    do {
        script.Pass();
    } while (LoopNext(0));
}
