/*
 * Checks a procedure's data field by field and stops at the first one refused, returning which
 * field it is and filling the message. The order of the tests therefore decides which error the
 * user sees; text made only of spaces counts as empty.
 */
#include "documents/files/Procedimentos.h"

namespace documentos {

CampoProcedimento ValidaProcedimento(const DadosProcedimento &d, QString &mensagem)
{
    mensagem.clear();
    if (d.nome.trimmed().isEmpty()) {
        mensagem = QStringLiteral("Informe o Nome do Procedimento!");
        return CampoProcedimento::Nome;
    }
    if (d.idDepartamento <= 0) {
        mensagem = QStringLiteral("Informe o Nome do Departamento!");
        return CampoProcedimento::Departamento;
    }
    if (d.idResponsavel <= 0) {
        mensagem = QStringLiteral("Informe o Nome do Responsável!");
        return CampoProcedimento::Responsavel;
    }
    if (d.arquivo.trimmed().isEmpty()) {
        mensagem = QStringLiteral("Escolha o Arquivo!");
        return CampoProcedimento::Arquivo;
    }
    // Both limits are accepted: 1900 and 2100 pass, 1899 and 2101 are refused.
    if (!d.revisao.isValid() || d.revisao.year() < 1900 || d.revisao.year() > 2100) {
        mensagem = QStringLiteral("ATENÇÃO! A data do Procedimento é inválida!");
        return CampoProcedimento::Data;
    }
    return CampoProcedimento::Nenhum;
}

} // namespace documentos
