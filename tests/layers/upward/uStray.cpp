// Stands in no folder of the table.
