/*
 * Checks the choice between graphics card and software rendering on hand-written probe results, so
 * the outcome does not depend on the machine running the tests. A request is parsed from text,
 * NeedsGlProbe says whether OpenGL has to be asked, and ChooseRenderer turns request and probe
 * into a decision with its reason. Under Auto that decision turns on the driver's renderer name,
 * which IsSoftwareRasteriser sorts.
 */
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace gf::sdl {
namespace {

// GL_RENDERER strings as drivers give them.
TEST(RendererChoice, SoftwareRasterisersAreToldFromCards) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // "LLVM" alone cannot mark a rasteriser, since the AMD card's string holds it too; the
  // capitalised LLVMPIPE row needs matching that ignores case.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Microsoft Basic Render Driver", true},
      {"Apple Software Renderer", true},
      {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"virgl (llvmpipe)", true},  // a guest's card drawn by the host's rasteriser
      {"Apple M1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, AutoTakesTheCardOnlyWhenThereIsARealOne) {
  struct Case {
    RendererRequest request;
    RendererProbe probe;
    bool gpu;
    const char* why;
  };
  // Under Auto a missing display outranks a real card, as the Mesa Intel row shows.
  const Case cases[] = {
      {RendererRequest::Auto, {false, true, "NVIDIA GeForce RTX 3060/PCIe/SSE2"}, true,
       "graphics card (NVIDIA GeForce RTX 3060/PCIe/SSE2)"},
      {RendererRequest::Auto, {false, true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, false,
       "OpenGL is a software rasteriser (llvmpipe (LLVM 15.0.6, 256 bits))"},
      {RendererRequest::Auto, {false, true, ""}, false, "no OpenGL context could be made"},
      {RendererRequest::Auto, {false, false, ""}, false, "no graphics device"},
      {RendererRequest::Auto, {true, true, "Mesa Intel(R) UHD Graphics 620"}, false, "no display"},
      // Forced either way, whatever was found.
      {RendererRequest::Gpu, {false, false, ""}, true, "gpu asked for"},
      {RendererRequest::Software, {false, true, "NVIDIA GeForce RTX 3060"}, false,
       "software asked for"},
  };
  for (const Case& c : cases) {
    const RendererChoice got = ChooseRenderer(c.request, c.probe);
    EXPECT_EQ(got.gpu, c.gpu) << c.why;
    // The reason is compared word for word, driver name included, so rewording a message means
    // changing this table.
    EXPECT_EQ(got.why, c.why);
  }
}

TEST(RendererChoice, OpenGlIsAskedOnlyWhenItCanDecide) {
  // The name is still blank because OpenGL has not been asked; ChooseRenderer would take the same
  // probe as a failed context.
  EXPECT_TRUE(NeedsGlProbe(RendererRequest::Auto, {false, true, ""}));
  EXPECT_FALSE(NeedsGlProbe(RendererRequest::Auto, {false, false, ""}));
  EXPECT_FALSE(NeedsGlProbe(RendererRequest::Auto, {true, true, ""}));
  EXPECT_FALSE(NeedsGlProbe(RendererRequest::Software, {false, true, ""}));
  EXPECT_FALSE(NeedsGlProbe(RendererRequest::Gpu, {false, true, ""}));
}

TEST(RendererChoice, RequestsAreReadByName) {
  EXPECT_EQ(ParseRendererRequest("auto"), RendererRequest::Auto);
  EXPECT_EQ(ParseRendererRequest("GPU"), RendererRequest::Gpu);
  EXPECT_EQ(ParseRendererRequest("software"), RendererRequest::Software);
  // An unknown word gives nullopt rather than falling back to Auto.
  EXPECT_EQ(ParseRendererRequest("opengl"), std::nullopt);
  EXPECT_EQ(ParseRendererRequest(""), std::nullopt);
}

}  // namespace
}  // namespace gf::sdl
