// SQL text dumps and workbooks saved and opened for the user (the cells and JSON are in core/office).
#include "core/Geral.h"
#include "core/db/Query.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace {

QString arquivoTemporarioXlsx(const QString &pasta, const QString &prefixo)
{
    // The result of mkpath is not checked, so a folder that cannot be created shows up later as
    // the save error. Milliseconds in the name keep exports made in quick succession apart.
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(prefixo + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")) +
                                QStringLiteral(".xlsx"));
}

} // namespace

void TGeral::SalvaTextoSQL(db::Query *QRY, const QString &NomeArquivo, const QString &DiretorioAlternativo)
{
    QString pasta = DiretorioAlternativo;
    // The setting is read only when the caller gives no folder. With neither, the method returns
    // silently, so leaving the setting empty turns the dump off.
    if (pasta.isEmpty() && Ini)
        pasta = Ini->ReadString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL")).trimmed();
    if (pasta.isEmpty() || !QRY)
        return;
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    const QString arquivo = pasta + Sistema + QLatin1Char('_') + NomeArquivo;
    // A missing folder is reported, not created.
    if (!QDir(pasta).exists())
        throw std::runtime_error(QStringLiteral("A pasta \"%1\" não existe.").arg(pasta).toStdString());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier dump intact.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(QRY->sql().toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()).toStdString());
}

QString TGeral::AbreExcel(office::PastaDeTrabalho &Pasta, const QString &Arquivo)
{
    const QString arquivo = Arquivo.isEmpty() ? arquivoTemporarioXlsx(PastaTemporaria, QStringLiteral("Planilha_"))
                                              : Arquivo;
    QString erro;
    // A failed save throws, while a failed opening below only shows a message, since the workbook
    // already exists and its path is still returned.
    if (!Pasta.salvar(arquivo, &erro))
        throw std::runtime_error(erro.toStdString());
    if (!office::abrirNoProgramaPadrao(arquivo))
        MSG_OK(QStringLiteral("A planilha foi gravada em \"%1\", mas não foi possível abri-la.").arg(arquivo));
    return arquivo;
}

QString TGeral::QueryToExcel(db::Query *QRY, const QString &Arquivo)
{
    office::PastaDeTrabalho pasta;
    office::PreenchePlanilhaDaQuery(QRY, pasta);
    // The temporary name is chosen here so the file gets the Consulta_ prefix; an empty name
    // passed on would become Planilha_.
    return AbreExcel(pasta, Arquivo.isEmpty() ? arquivoTemporarioXlsx(PastaTemporaria, QStringLiteral("Consulta_"))
                                              : Arquivo);
}
