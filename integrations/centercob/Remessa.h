#pragma once
// The remittance file sent to the collection agency: records of 1006 characters ("A" header, one "D"
// per change, "Z" trailer), each followed by CR LF, written in Windows-1252. Texts are trimmed, filled
// with blanks on the right and cut to their width; numbers are filled with zeros on the left and cut.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class ResultadoBruto; }

namespace centercob {

constexpr int kTamanhoRegistro = 1006;

// One change carried by a file, with its registration's columns.
struct TLinhaRemessa {
    int idArquivoCobranca = 0;
    int nnArquivo = 0;
    int nnArquivoDia = 0;
    QDateTime dtGeracaoArquivo;
    QString cdOcorrencia;        // "I", "A" or "C"
    QString cdTipoCobranca;      // "E", "C" or "D"
    QString nnUnidadeConsumidora;
    QDate dtFaturamento, dtVencimento;
    bool flPessoaFisica = true;
    QString nmTitularConta, nmRazaoSocial, cdCPFCNPJTitular, cdRGInscEst;
    QDate dtNascimento;
    QString dsEMail, dsEndereco, nnEndereco, nmBairro, nmCidade, cdUF, cdCEP, cdConcessionaria, dsComplemento;
    QString dsTelefone1, dsTelefone2, dsCelular, nmPai, nmMae;
    QDate dtVencimentoPrimeira;
    util::Dinheiro vlParcela;
    int qtParcelas = 0;
    QString nnCobranca, nnCliente;
    QString nnAgencia, nnDigitoAgencia, nnConta, nnDigitoConta, cdOperacaoConta;
    QString nnCartaoCredito, cdSegurancaCartao, dsValidadeCartao;
    bool flVencimentoUtil = false;
    int nnDiasUteis = 0;
};

// One file ready to be written: its records (without line ends) and what its trailer counts.
struct TArquivoRemessa {
    int idArquivoCobranca = 0;
    QString nome;
    QStringList registros;
    int qtInclusoes = 0;
    util::Dinheiro total;
};

// "000909_ddmmyyyy_NNNNN.txt"
QString NomeArquivoRemessa(const QDate &geracao, int nnArquivoDia);

QString RegistroHeader(const QDate &geracao, int nnArquivo);
QString RegistroDetalhe(const TLinhaRemessa &l, int sequencia);
QString RegistroTrailer(int qtInclusoes, const util::Dinheiro &total, int sequencia);

// The records of files made as their rows come, one at a time (ordered by file, then change): each file
// starts with its header at its first row and ends with its trailer when a row of another file comes or at
// fim(). What is made goes to the destination as soon as it is made; nothing is kept.
class TMontadorRemessa {
public:
    struct Destino {
        virtual ~Destino() = default;
        virtual void abre(int idArquivoCobranca, const QString &nome) = 0;
        virtual void registro(const QString &registro) = 0;
        virtual void fecha(int qtInclusoes, const util::Dinheiro &total) = 0;
    };
    explicit TMontadorRemessa(Destino &destino) : m_destino(destino) {}
    void linha(const TLinhaRemessa &l);
    void fim();
private:
    Destino &m_destino;
    bool m_aberto = false;
    int m_idArquivo = 0;
    int m_sequencia = 0;
    int m_qtInclusoes = 0;
    util::Dinheiro m_total;
};

// The rows (ordered by file, then change) grouped into their files.
QList<TArquivoRemessa> MontaArquivosRemessa(const QList<TLinhaRemessa> &linhas);

// The file's bytes: every record in Windows-1252 followed by CR LF.
QByteArray ConteudoArquivo(const TArquivoRemessa &a);

// The rows of fnLinhasArquivoCobranca as the writer takes them.
QList<TLinhaRemessa> LinhasDaConsulta(const db::ResultadoBruto &r);

} // namespace centercob
