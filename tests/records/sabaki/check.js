// Reads each record named on the command line with @sabaki/sgf and prints, one line per file,
// what it found on the main line: the shape property ("-" without one), the moves, the setup
// stones, the review figures and the hint count ("-" without one). Bytes are read one to a character, as the records are written.
const fs = require('fs')
const sgf = require('@sabaki/sgf')

for (const file of process.argv.slice(2)) {
  const roots = sgf.parse(fs.readFileSync(file, 'latin1'))
  if (roots.length !== 1) throw new Error(`${file}: ${roots.length} game trees`)
  let shape = '-'
  let moves = 0
  let setup = 0
  let figures = 0
  let hints = '-'
  for (let node = roots[0]; node != null; node = node.children[0]) {
    const data = node.data
    if (data.VSHAPE) shape = data.VSHAPE.join(',')
    moves += (data.B || []).length + (data.W || []).length
    setup += (data.AB || []).length + (data.AW || []).length
    figures += (data.VEVAL || []).length
    if (data.VHINTS) hints = data.VHINTS.join(',')
  }
  console.log(`${shape} ${moves} ${setup} ${figures} ${hints}`)
}
