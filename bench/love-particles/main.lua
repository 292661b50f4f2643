-- Particle benchmark peer: one particle system of N live particles, drawn
-- each frame in a 1280x720 window, the same scene as bench/ParticleBench.cpp.
--
-- Usage: love <this dir> [N]      Env: PART_FRAMES (300), PART_WARMUP (LIFE + 20)
--
-- The scene: a 64x64 white disk drawn at size 0.15, fired upwards from a
-- strip along the bottom edge (speed 2..4 pixels a frame, 45 degrees either
-- side of straight up), gravity 0.15 pixels a frame squared, alpha and
-- colour ramps over a fixed life of 100 frames; the emission rate keeps N
-- alive. Each frame advances by a fixed 1/60 s, so that frames and steps
-- match the other side's.
--
-- Output: PARTICLES n=.. live=.. frames=.. mean_ms=.. update_ms=.. draw_ms=.. present_ms=..

local lg = love.graphics
local W, H = 1280, 720
local LIFE = 100
local DT = 1 / 60
local N, FRAMES, WARMUP
local ps

local function disk()
  local d = love.image.newImageData(64, 64)
  d:mapPixel(function(x, y)
    local dx, dy = x + 0.5 - 32, y + 0.5 - 32
    local a = math.max(0, math.min(1, 32 - math.sqrt(dx * dx + dy * dy)))
    return 1, 1, 1, a
  end)
  return lg.newImage(d)
end

function love.load(args)
  N = tonumber(args[1]) or 10000
  FRAMES = tonumber(os.getenv("PART_FRAMES") or "") or 300
  WARMUP = tonumber(os.getenv("PART_WARMUP") or "") or (LIFE + 20)
  ps = lg.newParticleSystem(disk(), N)
  ps:setParticleLifetime(LIFE * DT)
  ps:setEmissionRate(N / (LIFE * DT))
  ps:setEmissionArea("uniform", W / 2, 5)
  ps:setPosition(W / 2, H - 10)
  ps:setDirection(-math.pi / 2)
  ps:setSpread(math.pi / 2)
  ps:setSpeed(2 / DT, 4 / DT)
  ps:setLinearAcceleration(0, 0.15 / (DT * DT), 0, 0.15 / (DT * DT))
  ps:setSizes(0.15)
  ps:setColors(1, 0.5, 0, 1, 1, 0, 0, 0)
end

local frame, updateT, drawT, presentT, started = 0, 0, 0, 0, nil

function love.run()
  love.load(love.arg.parseGameArguments(arg))
  local t = love.timer
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    if frame == WARMUP then started = t.getTime() end
    local t0 = t.getTime()
    ps:update(DT)
    local t1 = t.getTime()
    lg.origin()
    lg.clear(0.25, 0.125, 0.125)
    lg.draw(ps)
    local t2 = t.getTime()
    lg.present()
    local t3 = t.getTime()
    if frame >= WARMUP then
      updateT = updateT + (t1 - t0)
      drawT = drawT + (t2 - t1)
      presentT = presentT + (t3 - t2)
    end
    frame = frame + 1
    if frame == WARMUP + FRAMES then
      local total = t.getTime() - started
      local ms = function(x) return string.format("%.3f", x / FRAMES * 1000) end
      print(string.format("PARTICLES n=%d live=%d frames=%d mean_ms=%s update_ms=%s draw_ms=%s present_ms=%s",
        N, ps:getCount(), FRAMES, ms(total), ms(updateT), ms(drawT), ms(presentT)))
      return 0
    end
  end
end
