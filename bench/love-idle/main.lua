-- An idle game at 60 frames a second: each frame pumps the events, clears
-- the window and presents it, then sleeps until the next frame is due, as
-- a game capped at 60 fps without vsync does. It quits after IDLE_SECONDS
-- (default 20) and prints the frames it showed.
function love.run()
  local seconds = tonumber(os.getenv("IDLE_SECONDS") or "") or 20
  local getTime, sleep = love.timer.getTime, love.timer.sleep
  local lg = love.graphics
  local period = 1 / 60
  local start = getTime()
  local due = start
  local frames = 0
  return function()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then return a or 0 end
    end
    lg.origin()
    lg.clear(0.75, 0.75, 0.75, 1)
    lg.present()
    frames = frames + 1
    local now = getTime()
    if now - start >= seconds then
      io.write(string.format("IDLE frames=%d seconds=%.3f\n", frames, now - start))
      io.stdout:flush()
      return 0
    end
    due = due + period
    if due > now then sleep(due - now) else due = now end
  end
end
