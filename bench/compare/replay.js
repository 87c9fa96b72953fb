// Replays the stored games through @sabaki/go-board with every check Veltane's rules make
// (no overwrite, no suicide, no ko recapture) and prints moves per second, the median of
// the rounds; writes the final positions in the text the C++ replay writes.
// Usage: node replay.js <games file> <rounds> <file for the final positions>
'use strict'
const fs = require('fs')
const path = require('path')
const Board = require(path.join(__dirname, '..', 'node_modules', '@sabaki', 'go-board'))

function readGames(fileName) {
    const bytes = fs.readFileSync(fileName)
    const games = []
    for (let at = 0; at < bytes.length;) {
        const columns = bytes[at], rows = bytes[at + 1], count = bytes.readUInt16LE(at + 2)
        at += 4
        const moves = []
        for (let k = 0; k < count; ++k, at += 2) moves.push([bytes[at], bytes[at + 1]])
        games.push({columns, rows, moves})
    }
    return games
}

const rules = {preventSuicide: true, preventOverwrite: true, preventKo: true}

function replay(game) {
    let board = Board.fromDimensions(game.columns, game.rows)
    let sign = 1
    for (const vertex of game.moves) {
        board = board.makeMove(sign, vertex, rules)
        sign = -sign
    }
    return board
}

function positionText(board) {
    let text = ''
    for (let y = 0; y < board.height; ++y) {
        for (let x = 0; x < board.width; ++x) {
            const sign = board.get([x, y])
            text += sign > 0 ? 'X' : sign < 0 ? 'O' : '.'
        }
        text += '\n'
    }
    // Captives are counted by the colour taken off: Black's stones are White's captures.
    return text + `captives ${board.getCaptures(-1)} ${board.getCaptures(1)}\n`
}

const [fileName, roundsText, positionsFile] = process.argv.slice(2)
const games = readGames(fileName)
const rounds = Math.max(1, Number(roundsText) || 1)
const moves = games.reduce((sum, game) => sum + game.moves.length, 0)
const rates = []
let positions = ''
for (let r = 0; r < rounds; ++r) {
    let spent = 0n
    for (const game of games) {
        const start = process.hrtime.bigint()
        const board = replay(game)
        spent += process.hrtime.bigint() - start
        if (r === 0) positions += positionText(board)
    }
    rates.push(moves / (Number(spent) / 1e9))
}
fs.writeFileSync(positionsFile, positions)
rates.sort((a, b) => a - b)
console.log(`${games.length} games, ${moves} moves, ${Math.round(rates[rates.length >> 1])} moves/s`)
