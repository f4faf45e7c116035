/*
 * Sets up the kinship window and supplies its own search conditions. The constructor fills
 * cmbLocalizaPor with three choices, and CondicaoBusca gets the chosen one by its position and
 * turns the typed text into a SQL condition with its parameter. FiltroFixo adds a standing
 * condition when flSomenteAtivos is set.
 */
#include "registries/tabelas/frmCadParentesco.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadParentesco);

TfrmCadParentesco::TfrmCadParentesco(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgParentesco"), QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"), QStringLiteral("Parentesco"));
    Unico = &TTabelaAuxiliar::Parentesco();
    LimiteDescrito = 50;
    AdicionaFlag(QStringLiteral("flExigeDocumentos"), QStringLiteral("Exige Documentos"),
                 QStringLiteral("--> Usado para incluir dependentes no cadastro de contrato e pré-contrato"));
    AdicionaFlag(QStringLiteral("flParentesco3Grau"), QStringLiteral("Parentesco de 3º grau"),
                 QStringLiteral("--> Permite alterar o dependente dentro do ciclo contratual"));
    AdicionaFlag(QStringLiteral("flDesativado"), QStringLiteral("Desativado"),
                 QStringLiteral("--> Usado para definir se o Parentesco está Desativado"));
    AdicionaFlag(QStringLiteral("flPermiteDependenteSuperior"),
                 QStringLiteral("Parentesco Define Dependente Superior (pré-Contrato e Contrato)"));
    // CondicaoBusca goes by this order: 0 searches the description, 1 flExigeDocumentos and 2
    // flParentesco3Grau. A choice inserted in the middle would shift the others.
    cmbLocalizaPor->addItems({QStringLiteral("Descrição"), QStringLiteral("Documentos (Não, Sim)"),
                              QStringLiteral("3º grau (Não, Sim)")});
    AdicionaColunaGrade(QStringLiteral("dsParentesco"), QStringLiteral("Parentesco"), 200, 0);
    AdicionaColunaGrade(QStringLiteral("flExigeDocumentos"), QStringLiteral("Exige Documento"), 100, TBooleanColumn);
    AdicionaColunaGrade(QStringLiteral("flParentesco3Grau"), QStringLiteral("Parentesco 3º Grau"), 100, TBooleanColumn);
    AdicionaColunaGrade(QStringLiteral("flDesativado"), QStringLiteral("Desativado"), 100, TBooleanColumn);
}

QString TfrmCadParentesco::FiltroFixo(QVariantMap &)
{
    // The flag is read at each call, so the opener may set it after construction.
    return flSomenteAtivos ? QStringLiteral("not flDesativado") : QString();
}

QString TfrmCadParentesco::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // Only the letters a to z are upper-cased, so "não" typed in lower case matches neither word.
    QString t = texto.trimmed();
    for (QChar &c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    // The column is itself the condition, being boolean: on item 2, SIM gives "flParentesco3Grau"
    // and NÃO gives "not flParentesco3Grau".
    if (item == 1 || item == 2) {
        const QString campo = item == 1 ? QStringLiteral("flExigeDocumentos") : QStringLiteral("flParentesco3Grau");
        if (t == QLatin1String("SIM"))
            return campo;
        if (t == QStringLiteral("NÃO"))
            return QStringLiteral("not ") + campo;
        // Other text, such as "S", gives no condition and puts nothing in params.
        return QString();
    }
    params.insert(QStringLiteral("texto"), db::LikeContem(t));
    return QStringLiteral("fnSemAcento(dsParentesco) like fnSemAcento(:texto)");
}
