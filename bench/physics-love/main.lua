-- The two physics scenes of bench/PhysicsBench.cpp with love.physics, in
-- metres (one unit a metre), gravity 10 m/s^2 pointing down the screen,
-- stepped at 1/60 s with 10 velocity and 10 position iterations. Prints
-- "<scene> <ms per step> <bodies>" for each scene.
local STEPS = tonumber(os.getenv("PHYSICS_BENCH_STEPS") or "1000")

local function ground(world, x, y, hw, hh)
  local body = love.physics.newBody(world, x, y, "static")
  love.physics.newFixture(body, love.physics.newRectangleShape(hw * 2, hh * 2), 0)
end

local function pyramid(world)
  ground(world, 20, 40.5, 40, 0.5)
  local n = 0
  for row = 0, 19 do
    for i = 0, 19 - row do
      local body = love.physics.newBody(world, 10 + row * 0.5 + i * 1.0, 39.5 - row * 1.0, "dynamic")
      love.physics.newFixture(body, love.physics.newRectangleShape(1, 1), 1)
      n = n + 1
    end
  end
  return n
end

local function pile(world)
  ground(world, 15, 40.5, 16, 0.5)
  ground(world, -0.5, 20, 0.5, 21)
  ground(world, 30.5, 20, 0.5, 21)
  local n = 0
  for row = 0, 39 do
    for col = 0, 49 do
      local body = love.physics.newBody(world, 0.5 + col * 0.58 + (row % 2) * 0.1, 38 - row * 0.6, "dynamic")
      love.physics.newFixture(body, love.physics.newCircleShape(0.25), 1)
      n = n + 1
    end
  end
  return n
end

local function run(name, build)
  love.physics.setMeter(1)
  local world = love.physics.newWorld(0, 10, true)
  local bodies = build(world)
  local start = love.timer.getTime()
  for _ = 1, STEPS do world:update(1 / 60, 10, 10) end
  local ms = (love.timer.getTime() - start) * 1000 / STEPS
  local awake = 0
  for _, b in ipairs(world:getBodies()) do
    if b:getType() == "dynamic" and b:isAwake() then awake = awake + 1 end
  end
  print(string.format("%s %.4f %d %d", name, ms, bodies, awake))
  world:destroy()
end

function love.load()
  run("pyramid", pyramid)
  run("pile", pile)
  io.stdout:flush()
  love.event.quit()
end
