-- LÖVE drawing the same frame: love tools/peers/love SCENE_LINES [FRAMES]
local items, frames, drawn, t0, spent = {}, 0, 0, nil, 0
local font, text
io.stdout:setvbuf("no")

function love.load(args)
  local lines = {}
  for line in io.lines(args[1]) do lines[#lines + 1] = line end
  frames = tonumber(args[2] or "0")
  t0 = tonumber(os.getenv("T0_NS") or "")
  text = lines[1]
  for i = 2, #lines do
    local file, x, y, w, h = lines[i]:match("^(%S+) (%S+) (%S+) (%S+) (%S+)$")
    local f = io.open(file, "rb")
    local data = love.filesystem.newFileData(f:read("*a"), file)
    f:close()
    local image = love.graphics.newImage(data)
    items[#items + 1] = {image, x - w / 2, 1280 - y - h / 2, w / image:getWidth(), h / image:getHeight()}
  end
  font = love.graphics.newFont(28)
end

function love.draw()
  for _, it in ipairs(items) do love.graphics.draw(it[1], it[2], it[3], 0, it[4], it[5]) end
  love.graphics.setColor(0.1, 0.1, 0.1)
  love.graphics.print(text, font, 40, 80)
  love.graphics.setColor(1, 1, 1)
end

local started
function love.run()
  love.load(love.arg.parseGameArguments(arg))
  return function()
    love.event.pump()
    for name in love.event.poll() do if name == "quit" then return 0 end end
    local s = love.timer.getTime()
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.draw()
    love.graphics.present()
    if drawn == 0 and t0 then print(string.format("present %.1f", love.timer.getTime() * 1000 - t0 / 1e6)) end
    if drawn > 0 then spent = spent + (love.timer.getTime() - s) * 1000 end
    if drawn >= frames then
      if frames > 0 then print(string.format("frame %.3f", spent / frames)) end
      return 0
    end
    drawn = drawn + 1
  end
end
