#pragma once
// The company procedures' checks, in the order the screen makes them.
#include <QDate>
#include <QString>

namespace documentos {

struct DadosProcedimento {
    QString nome;
    int idDepartamento = 0;     // 0: none chosen
    int idResponsavel = 0;      // 0: none chosen
    QString arquivo;            // stored name of the PDF
    QDate revisao;              // invalid: not a date
};

enum class CampoProcedimento { Nenhum, Nome, Departamento, Responsavel, Arquivo, Data };

// The first field refused, with its message; Nenhum when the procedure may be saved.
CampoProcedimento ValidaProcedimento(const DadosProcedimento &d, QString &mensagem);

} // namespace documentos
