-- The idle benchmark's LOVE side: a 1280 x 720 window, no vsync (the loop
-- paces itself), only the modules an empty game needs.
function love.conf(t)
  t.version = "11.4"
  t.identity = "marrowen-idle"
  t.window.title = "idle"
  t.window.width = 1280
  t.window.height = 720
  t.window.vsync = 0
  t.window.msaa = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
  t.modules.thread = false
end
