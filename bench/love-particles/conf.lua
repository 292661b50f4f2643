-- Particle benchmark peer: window and modules.
function love.conf(t)
  t.version = "11.4"
  t.identity = "marrowen-particles"
  t.console = false
  t.gammacorrect = false
  t.window.title = "particles"
  t.window.width = 1280
  t.window.height = 720
  t.window.resizable = false
  t.window.vsync = 0
  t.window.msaa = 0
  t.window.highdpi = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
  t.modules.thread = false
end
