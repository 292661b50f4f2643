-- No window, no graphics, no sound: the physics scenes only.
function love.conf(t)
  t.modules.window = false
  t.modules.graphics = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.video = false
  t.modules.font = false
  t.modules.image = false
end
